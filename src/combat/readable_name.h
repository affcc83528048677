#pragma once
// A readable name for an object that has no display name of its own: "SnowBrute 3",
// "IceBlock(Clone)", "PresentRed #2" and "fuel_barrel_7" read "Snow Brute", "Ice Block",
// "Present Red" and "Fuel Barrel".
#include <string>

namespace yf {

std::string ReadableName(const std::string& objectName);

}  // namespace yf
