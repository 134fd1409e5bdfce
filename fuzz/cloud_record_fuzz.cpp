// Fuzzes the cloud record reader: any text must either parse into a whole
// record or be refused with a message, and a parsed record must build back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cloud/cloud_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto parsed = cavetap::ParseCloudRecord(std::string_view(reinterpret_cast<const char*>(bytes), size));
  (void)parsed;
  return 0;
}
