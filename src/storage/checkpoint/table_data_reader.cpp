#include "vellum/storage/checkpoint/table_data_reader.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"

namespace vellum {

TableDataReader::TableDataReader(MetadataReader &reader_p, BoundCreateTableInfo &info_p, MetaBlockPointer table_pointer)
    : reader(reader_p), info(info_p) {
	info.data = make_uniq<PersistentTableData>(info.Base().columns.LogicalColumnCount());
	info.data->table_pointer = table_pointer;
}

void TableDataReader::ReadTableData() {
	auto &columns = info.Base().columns;
	BinaryDeserializer stats_deserializer(reader);
	stats_deserializer.OnObjectBegin();
	info.data->statistics.Deserialize(stats_deserializer, columns);
	stats_deserializer.OnObjectEnd();
	info.data->row_group_count = reader.Read<uint64_t>();
	// the first row group record starts here; the collection reads them when first needed
	info.data->row_groups_pointer = reader.GetMetaBlockPointer();
}

} // namespace vellum
