// A unit that keeps its names as the rule asks.
namespace first_local {
int kept = 1;
}  // namespace first_local

namespace first_local {
namespace {
int internal = 5;
}  // namespace
}  // namespace first_local
