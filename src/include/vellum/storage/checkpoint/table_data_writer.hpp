#pragma once

#include "vellum/common/enums/checkpoint_type.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/row_group.hpp"

namespace vellum {

class DatabaseInstance;
class DataTableInfo;
class MetadataManager;
class MetadataWriter;
class PartialBlockManager;
class RowGroup;
class RowGroupCollection;
class Serializer;
class SingleFileCheckpointWriter;
class TableCatalogEntry;
class TableStatistics;
class WriteStream;

//! Writes the columns of one row group at a checkpoint: its column metadata goes into the
//! payload writer, its segments through the partial block manager.
class RowGroupWriter {
public:
	RowGroupWriter(TableCatalogEntry &table, PartialBlockManager &partial_block_manager);
	virtual ~RowGroupWriter();

	virtual CheckpointType GetCheckpointType() const = 0;
	virtual WriteStream &GetPayloadWriter() = 0;
	virtual MetaBlockPointer GetMetaBlockPointer() = 0;
	virtual optional_ptr<MetadataManager> GetMetadataManager() = 0;
	virtual void StartWritingColumns(vector<MetaBlockPointer> &column_metadata);
	virtual void FinishWritingColumns();

	DatabaseInstance &GetDatabase();
	PartialBlockManager &GetPartialBlockManager() {
		return partial_block_manager;
	}
	//! One per physical column, in physical order.
	const vector<CompressionType> &GetCompressionTypes() const {
		return compression_types;
	}

protected:
	TableCatalogEntry &table;
	PartialBlockManager &partial_block_manager;
	vector<CompressionType> compression_types;
};

//! Writes the data of one table at a checkpoint: the row group collection hands it one row
//! group writer per row group and gives back one row group pointer each; FinalizeTable writes
//! the statistics, the row group pointers and the table's catalog properties 101 to 104.
class TableDataWriter {
public:
	TableDataWriter(TableCatalogEntry &table, QueryContext context);
	virtual ~TableDataWriter();

	//! Runs the table storage's checkpoint with this writer.
	void WriteTableData(Serializer &metadata_serializer);

	virtual void WriteUnchangedTable(MetaBlockPointer pointer, idx_t total_rows) = 0;
	virtual void FinalizeTable(const TableStatistics &global_stats, DataTableInfo &info, RowGroupCollection &collection,
	                           Serializer &serializer) = 0;
	virtual unique_ptr<RowGroupWriter> GetRowGroupWriter(RowGroup &row_group) = 0;
	//! Records the row group's pointer for the table's row group list; the writer is released.
	virtual void AddRowGroup(RowGroupPointer &&row_group_pointer, unique_ptr<RowGroupWriter> writer);
	virtual CheckpointType GetCheckpointType() const = 0;
	virtual MetadataManager &GetMetadataManager() = 0;

	DatabaseInstance &GetDatabase();
	TableCatalogEntry &GetTable() {
		return table;
	}

protected:
	TableCatalogEntry &table;
	QueryContext context;
	vector<RowGroupPointer> row_group_pointers;
};

//! The table data writer of a database file.
class SingleFileTableDataWriter : public TableDataWriter {
public:
	SingleFileTableDataWriter(SingleFileCheckpointWriter &checkpoint_manager, TableCatalogEntry &table,
	                          MetadataWriter &table_data_writer);

	void WriteUnchangedTable(MetaBlockPointer pointer, idx_t total_rows) override;
	void FinalizeTable(const TableStatistics &global_stats, DataTableInfo &info, RowGroupCollection &collection,
	                   Serializer &serializer) override;
	unique_ptr<RowGroupWriter> GetRowGroupWriter(RowGroup &row_group) override;
	CheckpointType GetCheckpointType() const override;
	MetadataManager &GetMetadataManager() override;

private:
	SingleFileCheckpointWriter &checkpoint_manager;
	MetadataWriter &table_data_writer;
	MetaBlockPointer existing_pointer;
	optional_idx existing_rows;
};

//! The row group writer of a database file: column metadata goes into the table data stream.
class SingleFileRowGroupWriter : public RowGroupWriter {
public:
	SingleFileRowGroupWriter(TableCatalogEntry &table, PartialBlockManager &partial_block_manager,
	                         TableDataWriter &writer, MetadataWriter &table_data_writer);

	CheckpointType GetCheckpointType() const override;
	WriteStream &GetPayloadWriter() override;
	MetaBlockPointer GetMetaBlockPointer() override;
	optional_ptr<MetadataManager> GetMetadataManager() override;
	void StartWritingColumns(vector<MetaBlockPointer> &column_metadata) override;
	void FinishWritingColumns() override;

private:
	TableDataWriter &writer;
	MetadataWriter &table_data_writer;
};

} // namespace vellum
