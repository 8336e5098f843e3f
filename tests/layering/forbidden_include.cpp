// Compiled by the layering tests with one layer's include path and a header
// that layer may not see: the compile must stop because the header is missing.
#include FORBIDDEN_HEADER
