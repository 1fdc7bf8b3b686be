#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/checkpoint/table_data_reader.hpp"
#include "vellum/storage/checkpoint_manager.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"

namespace vellum {

namespace {

unique_ptr<CreateInfo> ReadCreateInfo(Deserializer &deserializer, const char *tag) {
	auto info = deserializer.ReadProperty<unique_ptr<CreateInfo>>(100, tag);
	if (!info) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return info;
}

template <class T>
T &CastInfo(CreateInfo &info) {
	return static_cast<T &>(info);
}

} // namespace

CheckpointReader::CheckpointReader(Catalog &catalog_p) : catalog(catalog_p) {
}

CheckpointReader::~CheckpointReader() = default;

void CheckpointReader::LoadCheckpoint(CatalogTransaction transaction, MetadataReader &reader) {
	BinaryDeserializer deserializer(reader);
	// nested readers find the catalog on the context stack
	deserializer.PushContext(catalog);
	deserializer.OnObjectBegin();
	deserializer.ReadListProperty(100, "catalog_entries", [&](Deserializer::ListReader &list, idx_t i) {
		list.ReadObjectElement([&](Deserializer &object) { ReadEntry(transaction, object); });
	});
	deserializer.OnObjectEnd();
	deserializer.PopContext<Catalog &>();
}

void CheckpointReader::ReadEntry(CatalogTransaction transaction, Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<CatalogType>(99, "type");
	switch (type) {
	case CatalogType::SCHEMA_ENTRY:
		ReadSchema(transaction, deserializer);
		break;
	case CatalogType::TABLE_ENTRY:
		ReadTable(transaction, deserializer);
		break;
	case CatalogType::VIEW_ENTRY:
		ReadView(transaction, deserializer);
		break;
	case CatalogType::INDEX_ENTRY:
		ReadIndex(transaction, deserializer);
		break;
	case CatalogType::SEQUENCE_ENTRY:
		ReadSequence(transaction, deserializer);
		break;
	case CatalogType::TYPE_ENTRY:
		ReadType(transaction, deserializer);
		break;
	case CatalogType::MACRO_ENTRY:
		ReadMacro(transaction, deserializer);
		break;
	case CatalogType::TABLE_MACRO_ENTRY:
		ReadTableMacro(transaction, deserializer);
		break;
	default:
		throw InternalException("Unrecognized catalog type in CheckpointWriter::WriteEntry");
	}
}

void CheckpointReader::ReadSchema(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "schema");
	// every catalog has "main" already
	info->on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	catalog.CreateSchema(transaction, CastInfo<CreateSchemaInfo>(*info));
}

void CheckpointReader::ReadView(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "view");
	catalog.CreateView(transaction, CastInfo<CreateViewInfo>(*info));
}

void CheckpointReader::ReadSequence(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "sequence");
	catalog.CreateSequence(transaction, CastInfo<CreateSequenceInfo>(*info));
}

void CheckpointReader::ReadType(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "type");
	catalog.CreateType(transaction, CastInfo<CreateTypeInfo>(*info));
}

void CheckpointReader::ReadMacro(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "macro");
	catalog.CreateFunction(transaction, CastInfo<CreateFunctionInfo>(*info));
}

void CheckpointReader::ReadTableMacro(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "table_macro");
	catalog.CreateFunction(transaction, CastInfo<CreateFunctionInfo>(*info));
}

void CheckpointReader::ReadIndex(CatalogTransaction transaction, Deserializer &deserializer) {
	throw NotImplementedException("Loading index entries from a database file is not supported yet");
}

void CheckpointReader::ReadTable(CatalogTransaction transaction, Deserializer &deserializer) {
	auto info = ReadCreateInfo(deserializer, "table");
	auto &schema = catalog.GetSchema(transaction, info->schema);
	auto dependencies = info->dependencies;
	auto bound_info = Binder::BindCreateTableCheckpoint(std::move(info), schema);
	for (auto &dependency : dependencies.Set()) {
		bound_info->dependencies.AddDependency(dependency);
	}
	ReadTableData(transaction, deserializer, *bound_info);
	catalog.CreateTable(transaction, *bound_info);
}

void CheckpointReader::ReadTableData(CatalogTransaction transaction, Deserializer &deserializer,
                                     BoundCreateTableInfo &bound_info) {
	auto table_pointer = deserializer.ReadProperty<MetaBlockPointer>(101, "table_pointer");
	auto total_rows = deserializer.ReadProperty<idx_t>(102, "total_rows");
	auto index_pointers = deserializer.ReadPropertyWithDefault<vector<BlockPointer>>(103, "index_pointers");
	auto index_storage_infos =
	    deserializer.ReadPropertyWithDefault<vector<IndexStorageInfo>>(104, "index_storage_infos");
	if (!index_storage_infos.empty()) {
		bound_info.indexes = std::move(index_storage_infos);
	} else {
		// an older file names only the root of each index
		for (auto &pointer : index_pointers) {
			IndexStorageInfo index_info;
			index_info.root_block_ptr = pointer;
			bound_info.indexes.push_back(std::move(index_info));
		}
	}
	auto &binary_deserializer = dynamic_cast<BinaryDeserializer &>(deserializer);
	auto &reader = dynamic_cast<MetadataReader &>(binary_deserializer.GetStream());
	MetadataReader table_data_reader(reader.GetMetadataManager(), table_pointer);
	TableDataReader data_reader(table_data_reader, bound_info, table_pointer);
	data_reader.ReadTableData();
	if (!bound_info.data) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	bound_info.data->total_rows = total_rows;
}

SingleFileCheckpointReader::SingleFileCheckpointReader(SingleFileStorageManager &storage_p)
    : CheckpointReader(storage_p.GetAttached().GetCatalog()), storage(storage_p) {
}

SingleFileCheckpointReader::~SingleFileCheckpointReader() = default;

MetadataManager &SingleFileCheckpointReader::GetMetadataManager() {
	return storage.GetBlockManager().GetMetadataManager();
}

void SingleFileCheckpointReader::LoadFromStorage() {
	auto &block_manager = storage.GetBlockManager();
	auto &metadata_manager = GetMetadataManager();
	MetaBlockPointer meta_block(block_manager.GetMetaBlock(), 0);
	if (!meta_block.IsValid()) {
		// a file that was never checkpointed has no catalog yet
		return;
	}
	if (block_manager.IsRemote()) {
		auto blocks = metadata_manager.GetBlocks();
		block_manager.GetBufferManager().Prefetch(blocks);
	}
	MetadataReader reader(metadata_manager, meta_block);
	auto transaction = CatalogTransaction::GetSystemTransaction(storage.GetDatabase());
	LoadCheckpoint(transaction, reader);
}

} // namespace vellum
