/*
 * Binds kChecker to partitioncheck's layout, by which take_arguments places the file names.
 */
#include "adapters/frontend.h"
#include "partitioncheck/layout.h"

const checker::FileLayout& judge::kChecker = checker::kPartitioncheckLayout;
