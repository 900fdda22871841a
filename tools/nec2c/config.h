/* What nec2c's configure would write for it: its name and version. */
#define PACKAGE "nec2c"
#define VERSION "1.3"
#define PACKAGE_STRING "nec2c 1.3"
