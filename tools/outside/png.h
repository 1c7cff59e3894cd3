// Pictures saved as PNG files, 8-bit RGB, and read back, by the Windows Imaging Component.
#pragma once

#include <string>

#include "tools/outside/pixels.h"

// 1 when the file was written.
int WritePng(const std::string& path, const Image& image);

// The picture of a PNG file; empty when it cannot be read.
Image ReadPng(const std::string& path);
