// A unit that opens the first's namespace, and keeps names the old ways.
namespace first_local {
int also_kept = 2;
}  // namespace first_local

namespace {
int hidden = 3;
}  // namespace

static int count = 4;
