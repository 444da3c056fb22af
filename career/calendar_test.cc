/*
 * Checks how shows add up to months and a year end, and what the review prints, changes and
 * returns for popularity values on and around the band edges. The tests call the calendar
 * functions directly on a FakeGame, then compare its state, screen text and count of keys taken.
 */
#include <gtest/gtest.h>

#include "career/career.h"
#include "tests/fakes.h"

namespace zkp {
namespace {

using testing::FakeGame;

// A line as the screen shows it: cut into rows of 80.
std::string wrapped(const std::string& line) {
  std::string out;
  // Each row gets its own newline: a line of 100 characters becomes rows of 80 and 20. An empty
  // line gives no row.
  for (std::size_t i = 0; i < line.size(); i += 80) out += line.substr(i, 80) + "\n";
  return out;
}

TEST(CalendarTest, NineShowsMakeAMonth) {
  FakeGame g;
  setStartValues(g.state());
  // Eleven months of nine shows, 99 steps, lead from week 1 of January to week 1 of December, with
  // no review on the way.
  for (int show = 1; show <= 9 * 11; ++show) {
    ASSERT_EQ(advanceCalendar(g.game), Scene::HubWithBonus);
  }
  EXPECT_EQ(g.state().week, 1.0f);
  EXPECT_EQ(g.state().month, 12.0f);
  EXPECT_EQ(g.state().monthName, "December");
  // Eight more steps reach week 9, December's last show; the step after them asks for the review.
  for (int show = 1; show <= 8; ++show) advanceCalendar(g.game);
  EXPECT_EQ(g.state().week, 9.0f);
  EXPECT_EQ(advanceCalendar(g.game), Scene::YearEndReview);
  EXPECT_EQ(g.io.text(), "");  // no review at the end of other months
}

TEST(CalendarTest, YearEndReviewBands) {
  struct Case {
    float popularity;
    const char* value;
    const char* line;
    Scene next;
  } cases[] = {
      {2.5f, " 2.5", "Our popularity has gone down since you joined, you're fired!!",
       Scene::NewGame},
      {3.0f, " 3",
       "Our popularity is the same as it was when you took over,you must improve it next year!",
       Scene::HubWithBonus},
      {4.0f, " 4", "Our popularity is improving, next years aim is to be Number 1!",
       Scene::HubWithBonus},
      {4.5f, " 4.5", "Our popularity is improving, next years aim is to be Number 1!",
       Scene::HubWithBonus},
      {5.0f, " 5", "Our popularity is improving, next years aim is to be Number 1!",
       Scene::HubWithBonus},
      {5.5f, " 5.5",
       "You have done a great job here since you have took over. We are the number one "
       "Wrestling promotion, keep it up!",
       Scene::HubWithBonus},
      {7.0f, " 7",
       "You have done a great job here since you have took over. We are the number one "
       "Wrestling promotion, keep it up!",
       Scene::HubWithBonus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FakeGame g;
    setStartValues(g.state());
    // advanceCalendar leaves month at 13 when it asks for the review, so the case starts from
    // there.
    g.state().month = 13;
    g.state().year = 2003;
    g.state().popularity = c.popularity;
    g.io.console.printText("QVR win the head to head!", kEndOfLine);
    // One key for the wait that ends the review.
    g.io.keyboard.type(U"k");
    EXPECT_EQ(yearEndReview(g.game), c.next);
    // The review follows the show's lines on the same screen.
    const std::string expected = std::string("QVR win the head to head!\nYour popularity is ") +
                                 c.value + "\n" + wrapped(c.line);
    // Only the start of the screen text is compared, up to the end of the verdict.
    EXPECT_EQ(g.io.text().substr(0, expected.size()), expected);
    EXPECT_EQ(g.io.keyboard.taken, 1);
    EXPECT_EQ(g.state().month, 1.0f);
    EXPECT_EQ(g.state().monthName, "January");
    EXPECT_EQ(g.state().year, 2004.0f);
  }
}

}  // namespace
}  // namespace zkp
