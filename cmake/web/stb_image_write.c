// The one stb implementation the game links (the PNG writer of screenshots); on the desktop
// Debian's libstb provides it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
