#include "show/show.h"

namespace zkp {

Scene rateShow(Game&) { return Scene::AdvanceCalendar; }

}  // namespace zkp
