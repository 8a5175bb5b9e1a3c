/* The least a 32-bit Windows program started under Wine can cost: it
 * returns at once. Beside it the i686 groupcheck.exe is measured
 * (wine_i686.sh). */
int main(void) { return 0; }
