// A unit, fit for a test, that a one-file source could not hold.
namespace third_local {
int kept = 6;
}  // namespace third_local

using namespace third_local;
