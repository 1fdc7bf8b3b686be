#pragma once

#include "vellum/common/enums/checkpoint_type.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/storage_info.hpp"

#include <unordered_map>

namespace vellum {

class AttachedDatabase;
class BlockManager;
class Catalog;
class CatalogEntry;
class Deserializer;
class IndexCatalogEntry;
class MetadataManager;
class MetadataReader;
class MetadataWriter;
class ScalarMacroCatalogEntry;
class SchemaCatalogEntry;
class SequenceCatalogEntry;
class Serializer;
class SingleFileStorageManager;
class TableCatalogEntry;
class TableDataWriter;
class TableMacroCatalogEntry;
class TypeCatalogEntry;
class ViewCatalogEntry;
struct BoundCreateTableInfo;
struct CatalogTransaction;

//! Writes the catalog of a database, entry by entry, with the table data of every table. The
//! per-kind writers serialize each entry's create information as field 100 of its object.
class CheckpointWriter {
public:
	explicit CheckpointWriter(AttachedDatabase &db);
	virtual ~CheckpointWriter();

	virtual void CreateCheckpoint() = 0;
	virtual MetadataManager &GetMetadataManager() = 0;
	virtual MetadataWriter &GetMetadataWriter() = 0;
	virtual unique_ptr<TableDataWriter> GetTableDataWriter(TableCatalogEntry &table) = 0;

protected:
	//! Field 99 "catalog_type", then the kind's field 100. InternalException "Unrecognized
	//! catalog type in CheckpointWriter::WriteEntry" for other kinds.
	virtual void WriteEntry(CatalogEntry &entry, Serializer &serializer);
	virtual void WriteSchema(SchemaCatalogEntry &schema, Serializer &serializer);
	virtual void WriteTable(TableCatalogEntry &table, Serializer &serializer) = 0;
	virtual void WriteView(ViewCatalogEntry &view, Serializer &serializer);
	virtual void WriteSequence(SequenceCatalogEntry &sequence, Serializer &serializer);
	virtual void WriteMacro(ScalarMacroCatalogEntry &macro, Serializer &serializer);
	virtual void WriteTableMacro(TableMacroCatalogEntry &macro, Serializer &serializer);
	virtual void WriteIndex(IndexCatalogEntry &index, Serializer &serializer);
	virtual void WriteType(TypeCatalogEntry &type, Serializer &serializer);

protected:
	AttachedDatabase &db;
};

//! The checkpoint of a database file: catalog and table data into new metadata and data blocks
//! (never into blocks the previous checkpoint uses), then the next database header, then the
//! file is truncated and the log removed. One writer serves one checkpoint, on one thread, under
//! the database's exclusive checkpoint lock.
class SingleFileCheckpointWriter : public CheckpointWriter {
public:
	SingleFileCheckpointWriter(QueryContext context, AttachedDatabase &db, BlockManager &block_manager,
	                           CheckpointType checkpoint_type);
	~SingleFileCheckpointWriter() override;

	void CreateCheckpoint() override;
	MetadataManager &GetMetadataManager() override;
	MetadataWriter &GetMetadataWriter() override;
	unique_ptr<TableDataWriter> GetTableDataWriter(TableCatalogEntry &table) override;

	BlockManager &GetBlockManager();
	PartialBlockManager &GetPartialBlockManager() {
		return partial_block_manager;
	}
	CheckpointType GetCheckpointType() const {
		return checkpoint_type;
	}
	QueryContext GetClientContext() const {
		return context;
	}
	//! Block uses counted for "debug_verify_blocks".
	std::unordered_map<block_id_t, idx_t> &GetBlockUsageCount() {
		return block_usage_count;
	}

protected:
	void WriteTable(TableCatalogEntry &table, Serializer &serializer) override;

private:
	QueryContext context;
	unique_ptr<MetadataWriter> metadata_writer;
	unique_ptr<MetadataWriter> table_metadata_writer;
	PartialBlockManager partial_block_manager;
	CheckpointType checkpoint_type;
	std::unordered_map<block_id_t, idx_t> block_usage_count;
};

//! Reads a checkpointed catalog back into a fresh catalog, entry by entry.
class CheckpointReader {
public:
	explicit CheckpointReader(Catalog &catalog);
	virtual ~CheckpointReader();

protected:
	virtual void LoadCheckpoint(CatalogTransaction transaction, MetadataReader &reader);
	virtual void ReadEntry(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadSchema(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadTable(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadView(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadSequence(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadMacro(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadTableMacro(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadIndex(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadType(CatalogTransaction transaction, Deserializer &deserializer);
	virtual void ReadTableData(CatalogTransaction transaction, Deserializer &deserializer,
	                           BoundCreateTableInfo &bound_info);

protected:
	Catalog &catalog;
};

//! Loads the checkpoint of a database file at attach, before the log is replayed.
class SingleFileCheckpointReader : public CheckpointReader {
public:
	explicit SingleFileCheckpointReader(SingleFileStorageManager &storage);
	~SingleFileCheckpointReader() override;

	//! Nothing is read when the file has no catalog yet.
	void LoadFromStorage();
	MetadataManager &GetMetadataManager();

private:
	SingleFileStorageManager &storage;
};

} // namespace vellum
