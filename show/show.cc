#include "show/show.h"

namespace zkp {

Scene runShow(Game&) { return Scene::RateShow; }

}  // namespace zkp
