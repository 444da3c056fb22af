#include "scenes/game_loop.h"

#include "booking/booking.h"
#include "career/career.h"
#include "office/office.h"
#include "show/show.h"

namespace zkp {

Scene runScene(Scene scene, Game& game) {
  switch (scene) {
    case Scene::NewGame: return newGame(game);
    case Scene::Hub: return enterHub(game);
    case Scene::HubWithBonus: return enterHubWithBonus(game);
    case Scene::Champion: return showChampion(game);
    case Scene::ExitGame: return exitGame(game);
    case Scene::BookShow: return bookShow(game);
    case Scene::RunShow: return runShow(game);
    case Scene::RateShow: return rateShow(game);
    case Scene::AdvanceCalendar: return advanceCalendar(game);
    case Scene::YearEndReview: return yearEndReview(game);
    case Scene::BusinessOffice: return runBusinessOffice(game);
    case Scene::Options: return runOptions(game);
    case Scene::Exit: break;
  }
  return Scene::Exit;
}

void runGame(Game& game, Scene first) {
  try {
    Scene next = first;
    while (next != Scene::Exit) next = runScene(next, game);
  } catch (const ProgramEnd&) {
    // The one way out. The console closes the card file before it ends the
    // program; a clock that ends it (see Clock) leaves that to here.
  }
  if (game.console.cardIsOpen()) {
    try {
      game.console.endProgram();
    } catch (const ProgramEnd&) {
      // Closed as every other end closes it, a fault shown.
    }
  }
  game.console.takeEndFrame();
}

}  // namespace zkp
