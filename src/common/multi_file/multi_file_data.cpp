#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace {

const EnumNameEntry MULTI_FILE_COLUMN_MAPPING_MODE_NAMES[] = {{0, "BY_NAME"}, {1, "BY_FIELD_ID"}};

const EnumNameEntry MULTI_FILE_FILE_STATE_NAMES[] = {
    {0, "UNOPENED"}, {1, "OPENING"}, {2, "OPEN"}, {3, "SKIPPED"}, {4, "CLOSED"}};

} // namespace

template <>
const char *EnumUtil::ToChars<MultiFileColumnMappingMode>(MultiFileColumnMappingMode value) {
	return EnumNameLookup(MULTI_FILE_COLUMN_MAPPING_MODE_NAMES, "MultiFileColumnMappingMode",
	                      static_cast<uint32_t>(value));
}

template <>
MultiFileColumnMappingMode EnumUtil::FromString<MultiFileColumnMappingMode>(const char *value) {
	return static_cast<MultiFileColumnMappingMode>(
	    EnumValueLookup(MULTI_FILE_COLUMN_MAPPING_MODE_NAMES, "MultiFileColumnMappingMode", value));
}

template <>
const char *EnumUtil::ToChars<MultiFileFileState>(MultiFileFileState value) {
	return EnumNameLookup(MULTI_FILE_FILE_STATE_NAMES, "MultiFileFileState", static_cast<uint32_t>(value));
}

template <>
MultiFileFileState EnumUtil::FromString<MultiFileFileState>(const char *value) {
	return static_cast<MultiFileFileState>(EnumValueLookup(MULTI_FILE_FILE_STATE_NAMES, "MultiFileFileState", value));
}

HivePartitioningIndex::HivePartitioningIndex(std::string value, idx_t index) : value(std::move(value)), index(index) {}

void HivePartitioningIndex::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "value", value);
	serializer.WritePropertyWithDefault(101, "index", index);
}

HivePartitioningIndex HivePartitioningIndex::Deserialize(Deserializer &deserializer) {
	auto value = deserializer.ReadPropertyWithDefault<std::string>(100, "value");
	auto index = deserializer.ReadPropertyWithDefault<idx_t>(101, "index");
	return HivePartitioningIndex(std::move(value), index);
}

void MultiFileReaderBindData::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "filename_idx", filename_idx);
	serializer.WritePropertyWithDefault(101, "hive_partitioning_indexes", hive_partitioning_indexes);
}

MultiFileReaderBindData MultiFileReaderBindData::Deserialize(Deserializer &deserializer) {
	MultiFileReaderBindData result;
	deserializer.ReadProperty(100, "filename_idx", result.filename_idx);
	deserializer.ReadPropertyWithDefault(101, "hive_partitioning_indexes", result.hive_partitioning_indexes);
	return result;
}

MultiFileReaderData::MultiFileReaderData(const OpenFileInfo &file)
    : file_state(MultiFileFileState::UNOPENED), file_mutex(make_uniq<std::mutex>()), file(file) {}

MultiFileReaderData::MultiFileReaderData(shared_ptr<BaseFileReader> reader_p)
    : reader(std::move(reader_p)), file_state(MultiFileFileState::OPEN), file_mutex(make_uniq<std::mutex>()) {}

MultiFileReaderData::MultiFileReaderData(shared_ptr<BaseUnionData> union_data_p)
    : file_mutex(make_uniq<std::mutex>()) {
	if (union_data_p->reader) {
		reader = std::move(union_data_p->reader);
		file_state = MultiFileFileState::OPEN;
	} else {
		union_data = std::move(union_data_p);
		file_state = MultiFileFileState::UNOPENED;
	}
}

MultiFileReaderData::~MultiFileReaderData() = default;

} // namespace vellum
