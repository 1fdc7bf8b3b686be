#include "vellum/common/extra_operator_info.hpp"

#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

ExtraOperatorInfo::ExtraOperatorInfo(const ExtraOperatorInfo &other)
    : file_filters(other.file_filters), total_files(other.total_files), filtered_files(other.filtered_files),
      sample_options(other.sample_options ? other.sample_options->Copy() : nullptr) {}

bool ExtraOperatorInfo::IsEmpty() const {
	return file_filters.empty() && !total_files.IsValid() && !filtered_files.IsValid() && !sample_options;
}

bool ExtraOperatorInfo::operator==(const ExtraOperatorInfo &other) const {
	return file_filters == other.file_filters && total_files == other.total_files &&
	       filtered_files == other.filtered_files &&
	       SampleOptions::Equals(sample_options.get(), other.sample_options.get());
}

void ExtraOperatorInfo::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "file_filters", file_filters);
	serializer.WriteProperty(101, "total_files", total_files);
	serializer.WriteProperty(102, "filtered_files", filtered_files);
	serializer.WritePropertyWithDefault(103, "sample_options", sample_options);
}

ExtraOperatorInfo ExtraOperatorInfo::Deserialize(Deserializer &deserializer) {
	ExtraOperatorInfo result;
	deserializer.ReadPropertyWithDefault(100, "file_filters", result.file_filters);
	deserializer.ReadProperty(101, "total_files", result.total_files);
	deserializer.ReadProperty(102, "filtered_files", result.filtered_files);
	deserializer.ReadPropertyWithDefault(103, "sample_options", result.sample_options);
	return result;
}

} // namespace vellum
