#pragma once
// SDL mapping lines built from a binding table and read back into one, and the keys
// that tell which device a line belongs to.
#include "Controller/Mapper/MapperBindings.h"

#include <SDL2/SDL_joystick.h>

#include <string>

namespace Mapper {

// "GUID,name,platform:...,[crc:....,]target:source,..." with every field followed by
// a comma; empty without a joystick. Commas in the name become spaces; an empty name
// falls back to the joystick's name, then to the GUID.
std::string BuildMappingString(SDL_Joystick* joystick, const BindingTable& table, const std::string& name);
// Clears the table and fills it from the line's target:source fields; whole stick axes
// are split into their two halves. Returns how many fields were taken.
int32_t ParseMappingBindings(const std::string& mapping, BindingTable& table);
// The GUID text with its CRC digits (5 to 8) zeroed; texts under 32 characters as given.
std::string NormalizeGuid(const std::string& guidText);
// The normalised GUID of the line, followed by ",crc:xxxx" when the line has a CRC
// field; empty for a line without a GUID field.
std::string MakeMappingKey(const std::string& line);

} // namespace Mapper
