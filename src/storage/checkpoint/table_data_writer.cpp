#include "vellum/storage/checkpoint/table_data_writer.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/checkpoint_manager.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/table_statistics.hpp"

namespace vellum {

RowGroupWriter::RowGroupWriter(TableCatalogEntry &table_p, PartialBlockManager &partial_block_manager_p)
    : table(table_p), partial_block_manager(partial_block_manager_p) {
	for (auto &column : table.GetColumns().Physical()) {
		compression_types.push_back(column.CompressionType());
	}
}

RowGroupWriter::~RowGroupWriter() = default;

void RowGroupWriter::StartWritingColumns(vector<MetaBlockPointer> &column_metadata) {
}

void RowGroupWriter::FinishWritingColumns() {
}

DatabaseInstance &RowGroupWriter::GetDatabase() {
	return table.ParentCatalog().GetDatabase();
}

TableDataWriter::TableDataWriter(TableCatalogEntry &table_p, QueryContext context_p)
    : table(table_p), context(context_p) {
}

TableDataWriter::~TableDataWriter() = default;

void TableDataWriter::WriteTableData(Serializer &metadata_serializer) {
	table.GetStorage().Checkpoint(*this, metadata_serializer);
}

void TableDataWriter::AddRowGroup(RowGroupPointer &&row_group_pointer, unique_ptr<RowGroupWriter> writer) {
	row_group_pointers.push_back(std::move(row_group_pointer));
}

DatabaseInstance &TableDataWriter::GetDatabase() {
	return table.ParentCatalog().GetDatabase();
}

SingleFileTableDataWriter::SingleFileTableDataWriter(SingleFileCheckpointWriter &checkpoint_manager_p,
                                                     TableCatalogEntry &table, MetadataWriter &table_data_writer_p)
    : TableDataWriter(table, checkpoint_manager_p.GetClientContext()), checkpoint_manager(checkpoint_manager_p),
      table_data_writer(table_data_writer_p) {
}

void SingleFileTableDataWriter::WriteUnchangedTable(MetaBlockPointer pointer, idx_t total_rows) {
	existing_pointer = pointer;
	existing_rows = total_rows;
}

unique_ptr<RowGroupWriter> SingleFileTableDataWriter::GetRowGroupWriter(RowGroup &row_group) {
	return make_uniq<SingleFileRowGroupWriter>(table, checkpoint_manager.GetPartialBlockManager(), *this,
	                                           table_data_writer);
}

CheckpointType SingleFileTableDataWriter::GetCheckpointType() const {
	return checkpoint_manager.GetCheckpointType();
}

MetadataManager &SingleFileTableDataWriter::GetMetadataManager() {
	return checkpoint_manager.GetMetadataManager();
}

void SingleFileTableDataWriter::FinalizeTable(const TableStatistics &global_stats, DataTableInfo &info,
                                              RowGroupCollection &collection, Serializer &serializer) {
	MetaBlockPointer pointer;
	idx_t total_rows = 0;
	if (!existing_pointer.IsValid()) {
		pointer = table_data_writer.GetMetaBlockPointer();
		auto &options = serializer.GetOptions();
		BinarySerializer stats_serializer(table_data_writer, options);
		stats_serializer.OnObjectBegin();
		global_stats.Serialize(stats_serializer);
		stats_serializer.OnObjectEnd();
		table_data_writer.Write<uint64_t>(row_group_pointers.size());
		for (auto &row_group_pointer : row_group_pointers) {
			total_rows = std::max<idx_t>(total_rows, row_group_pointer.row_start + row_group_pointer.tuple_count);
			BinarySerializer row_group_serializer(table_data_writer, options);
			row_group_serializer.OnObjectBegin();
			RowGroup::Serialize(row_group_pointer, row_group_serializer);
			row_group_serializer.OnObjectEnd();
		}
		collection.FinalizeCheckpoint(pointer);
	} else {
		pointer = existing_pointer;
		total_rows = existing_rows.GetIndex();
		// the old table data stays in use instead of being freed by this checkpoint
		auto &metadata_manager = checkpoint_manager.GetMetadataManager();
		MetadataReader reader(metadata_manager, existing_pointer);
		metadata_manager.ClearModifiedBlocks(reader.GetRemainingBlocks());
	}
	serializer.WriteProperty(101, "table_pointer", pointer);
	serializer.WriteProperty(102, "total_rows", total_rows);
	vector<IndexStorageInfo> index_storage_infos;
	info.GetIndexes().Scan([&](Index &index) {
		auto storage_info = index.GetStorageInfo();
		storage_info.name = index.GetIndexName();
		if (storage_info.IsValid()) {
			throw NotImplementedException("Writing the stored data of index \"%s\" is not supported yet",
			                              index.GetIndexName());
		}
		index_storage_infos.push_back(std::move(storage_info));
		return false;
	});
	vector<BlockPointer> index_pointers;
	serializer.WriteProperty(103, "index_pointers", index_pointers);
	serializer.WritePropertyWithDefault(104, "index_storage_infos", index_storage_infos);
}

SingleFileRowGroupWriter::SingleFileRowGroupWriter(TableCatalogEntry &table, PartialBlockManager &partial_block_manager,
                                                   TableDataWriter &writer_p, MetadataWriter &table_data_writer_p)
    : RowGroupWriter(table, partial_block_manager), writer(writer_p), table_data_writer(table_data_writer_p) {
}

CheckpointType SingleFileRowGroupWriter::GetCheckpointType() const {
	return writer.GetCheckpointType();
}

WriteStream &SingleFileRowGroupWriter::GetPayloadWriter() {
	return table_data_writer;
}

MetaBlockPointer SingleFileRowGroupWriter::GetMetaBlockPointer() {
	return table_data_writer.GetMetaBlockPointer();
}

optional_ptr<MetadataManager> SingleFileRowGroupWriter::GetMetadataManager() {
	return &table_data_writer.GetManager();
}

void SingleFileRowGroupWriter::StartWritingColumns(vector<MetaBlockPointer> &column_metadata) {
	table_data_writer.SetWrittenPointers(&column_metadata);
}

void SingleFileRowGroupWriter::FinishWritingColumns() {
	table_data_writer.SetWrittenPointers(nullptr);
}

} // namespace vellum
