/*
 * Makes groupcheck's layout the front-end's kChecker; a program can link only one such definition.
 */
#include "adapters/frontend.h"
#include "groupcheck/layout.h"

const checker::FileLayout& judge::kChecker = checker::kGroupcheckLayout;
