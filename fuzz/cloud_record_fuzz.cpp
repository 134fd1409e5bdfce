// Fuzzes the cloud record reader: any text must either parse into a whole
// record or be refused with a message saying why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cloud/cloud_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const auto parsed = cavetap::ParseCloudRecord(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (const auto* error = std::get_if<cavetap::CloudRecordError>(&parsed); error != nullptr && error->message.empty()) {
    std::abort();
  }
  return 0;
}
