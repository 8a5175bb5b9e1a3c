// The checker inside a judge front-end or an input validator:
// partitioncheck, by its file layout (frontend.h's kChecker), chosen by
// the build.
#include "adapters/frontend.h"
#include "partitioncheck/layout.h"

const checker::FileLayout& judge::kChecker = checker::kPartitioncheckLayout;
