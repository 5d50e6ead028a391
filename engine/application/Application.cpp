#include "application/Application.h"

namespace XN {
constinit Application App;
}
