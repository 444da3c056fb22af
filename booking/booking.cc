#include "booking/booking.h"

namespace zkp {

Scene bookShow(Game&) { return Scene::Hub; }

}  // namespace zkp
