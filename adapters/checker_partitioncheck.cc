#include "adapters/frontend.h"

const judge::Checker judge::kChecker = {"partitioncheck", true};
