#include "vellum/storage/checkpoint_manager.hpp"

#include "vellum/catalog/catalog_entry/index_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/checkpoint/table_data_writer.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/database_header.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/write_ahead_log.hpp"

#include <functional>
#include <unordered_set>

namespace vellum {

namespace {

//! Puts tables after the tables they reference with a foreign key, so that a reader creates
//! every referenced table first.
void ReorderTableEntries(vector<reference<TableCatalogEntry>> &tables) {
	vector<reference<TableCatalogEntry>> ordered;
	std::unordered_set<CatalogEntry *> placed;
	std::unordered_set<CatalogEntry *> visiting;
	std::function<void(TableCatalogEntry &)> place = [&](TableCatalogEntry &table) {
		if (placed.count(&table) || visiting.count(&table)) {
			return;
		}
		visiting.insert(&table);
		for (auto &constraint : table.GetConstraints()) {
			if (constraint->type != ConstraintType::FOREIGN_KEY) {
				continue;
			}
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type != ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE) {
				continue;
			}
			for (auto &other : tables) {
				auto &other_table = other.get();
				if (&other_table != &table && other_table.name == foreign_key.info.table &&
				    (foreign_key.info.schema.empty() || other_table.schema.name == foreign_key.info.schema)) {
					place(other_table);
				}
			}
		}
		visiting.erase(&table);
		placed.insert(&table);
		ordered.push_back(table);
	};
	for (auto &table : tables) {
		place(table.get());
	}
	tables = std::move(ordered);
}

void WriteEntryObject(Serializer &serializer, const char *tag, CatalogEntry &entry) {
	serializer.OnPropertyBegin(100, tag);
	serializer.OnNullableBegin(true);
	serializer.OnObjectBegin();
	entry.Serialize(serializer);
	serializer.OnObjectEnd();
	serializer.OnNullableEnd();
	serializer.OnPropertyEnd();
}

enum class CheckpointAbort : uint8_t { NONE = 0, BEFORE_TRUNCATE = 1, BEFORE_HEADER = 2, AFTER_FREE_LIST_WRITE = 3 };

CheckpointAbort GetCheckpointAbort(DatabaseInstance &db) {
	auto value = DBConfig::GetSettingInternal(DBConfig::GetConfig(db), "debug_checkpoint_abort", "NONE").ToString();
	if (StringUtil::CIEquals(value, "BEFORE_TRUNCATE")) {
		return CheckpointAbort::BEFORE_TRUNCATE;
	}
	if (StringUtil::CIEquals(value, "BEFORE_HEADER")) {
		return CheckpointAbort::BEFORE_HEADER;
	}
	if (StringUtil::CIEquals(value, "AFTER_FREE_LIST_WRITE")) {
		return CheckpointAbort::AFTER_FREE_LIST_WRITE;
	}
	return CheckpointAbort::NONE;
}

bool VerifyBlocksEnabled(DatabaseInstance &db) {
	auto value = DBConfig::GetSettingInternal(DBConfig::GetConfig(db), "debug_verify_blocks", "false");
	return StringUtil::CIEquals(value.ToString(), "true");
}

} // namespace

CheckpointWriter::CheckpointWriter(AttachedDatabase &db_p) : db(db_p) {
}

CheckpointWriter::~CheckpointWriter() = default;

void CheckpointWriter::WriteEntry(CatalogEntry &entry, Serializer &serializer) {
	serializer.WriteProperty(99, "catalog_type", entry.type);
	switch (entry.type) {
	case CatalogType::SCHEMA_ENTRY:
		WriteSchema(entry.Cast<SchemaCatalogEntry>(), serializer);
		break;
	case CatalogType::TABLE_ENTRY:
		WriteTable(entry.Cast<TableCatalogEntry>(), serializer);
		break;
	case CatalogType::VIEW_ENTRY:
		WriteView(entry.Cast<ViewCatalogEntry>(), serializer);
		break;
	case CatalogType::INDEX_ENTRY:
		WriteIndex(entry.Cast<IndexCatalogEntry>(), serializer);
		break;
	case CatalogType::SEQUENCE_ENTRY:
		WriteSequence(entry.Cast<SequenceCatalogEntry>(), serializer);
		break;
	case CatalogType::TYPE_ENTRY:
		WriteType(entry.Cast<TypeCatalogEntry>(), serializer);
		break;
	case CatalogType::MACRO_ENTRY:
		WriteMacro(entry.Cast<ScalarMacroCatalogEntry>(), serializer);
		break;
	case CatalogType::TABLE_MACRO_ENTRY:
		WriteTableMacro(entry.Cast<TableMacroCatalogEntry>(), serializer);
		break;
	default:
		throw InternalException("Unrecognized catalog type in CheckpointWriter::WriteEntry");
	}
}

void CheckpointWriter::WriteSchema(SchemaCatalogEntry &schema, Serializer &serializer) {
	WriteEntryObject(serializer, "schema", schema);
}

void CheckpointWriter::WriteView(ViewCatalogEntry &view, Serializer &serializer) {
	WriteEntryObject(serializer, "view", view);
}

void CheckpointWriter::WriteSequence(SequenceCatalogEntry &sequence, Serializer &serializer) {
	WriteEntryObject(serializer, "sequence", sequence);
}

void CheckpointWriter::WriteMacro(ScalarMacroCatalogEntry &macro, Serializer &serializer) {
	WriteEntryObject(serializer, "macro", macro);
}

void CheckpointWriter::WriteTableMacro(TableMacroCatalogEntry &macro, Serializer &serializer) {
	WriteEntryObject(serializer, "table_macro", macro);
}

void CheckpointWriter::WriteIndex(IndexCatalogEntry &index, Serializer &serializer) {
	WriteEntryObject(serializer, "index", index);
}

void CheckpointWriter::WriteType(TypeCatalogEntry &type, Serializer &serializer) {
	WriteEntryObject(serializer, "type", type);
}

SingleFileCheckpointWriter::SingleFileCheckpointWriter(QueryContext context_p, AttachedDatabase &db,
                                                       BlockManager &block_manager, CheckpointType checkpoint_type_p)
    : CheckpointWriter(db), context(context_p),
      partial_block_manager(context_p, block_manager, PartialBlockType::FILE_CHECKPOINT),
      checkpoint_type(checkpoint_type_p) {
}

SingleFileCheckpointWriter::~SingleFileCheckpointWriter() = default;

BlockManager &SingleFileCheckpointWriter::GetBlockManager() {
	return db.GetStorageManager().GetBlockManager();
}

MetadataManager &SingleFileCheckpointWriter::GetMetadataManager() {
	return GetBlockManager().GetMetadataManager();
}

MetadataWriter &SingleFileCheckpointWriter::GetMetadataWriter() {
	if (!metadata_writer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *metadata_writer;
}

unique_ptr<TableDataWriter> SingleFileCheckpointWriter::GetTableDataWriter(TableCatalogEntry &table) {
	if (!table_metadata_writer) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return make_uniq<SingleFileTableDataWriter>(*this, table, *table_metadata_writer);
}

void SingleFileCheckpointWriter::CreateCheckpoint() {
	auto &storage_manager = db.GetStorageManager();
	if (storage_manager.InMemory()) {
		return;
	}
	auto &block_manager = GetBlockManager();
	auto &metadata_manager = GetMetadataManager();
	metadata_writer = make_uniq<MetadataWriter>(metadata_manager);
	table_metadata_writer = make_uniq<MetadataWriter>(metadata_manager);
	auto meta_block = metadata_writer->GetMetaBlockPointer();

	auto &catalog = db.GetCatalog();
	if (!catalog.IsVellCatalog()) {
		throw InternalException("Only native catalogs are checkpointed into a database file");
	}
	auto &vell_catalog = static_cast<VellCatalog &>(catalog);
	vector<reference<SchemaCatalogEntry>> schemas;
	vell_catalog.ScanSchemas([&](SchemaCatalogEntry &schema) { schemas.push_back(schema); });

	vector<reference<CatalogEntry>> entries;
	for (auto &schema_reference : schemas) {
		auto &schema = schema_reference.get();
		entries.push_back(schema);
		schema.Scan(CatalogType::TYPE_ENTRY, [&](CatalogEntry &entry) {
			if (!entry.internal) {
				entries.push_back(entry);
			}
		});
		schema.Scan(CatalogType::SEQUENCE_ENTRY, [&](CatalogEntry &entry) {
			if (!entry.internal) {
				entries.push_back(entry);
			}
		});
		vector<reference<TableCatalogEntry>> tables;
		vector<reference<CatalogEntry>> views;
		schema.Scan(CatalogType::TABLE_ENTRY, [&](CatalogEntry &entry) {
			if (entry.internal) {
				return;
			}
			if (entry.type == CatalogType::TABLE_ENTRY) {
				tables.push_back(entry.Cast<TableCatalogEntry>());
			} else if (entry.type == CatalogType::VIEW_ENTRY) {
				views.push_back(entry);
			} else {
				throw NotImplementedException("Catalog type for entries");
			}
		});
		ReorderTableEntries(tables);
		for (auto &table : tables) {
			entries.push_back(table.get());
		}
		for (auto &view : views) {
			entries.push_back(view);
		}
		schema.Scan(CatalogType::SCALAR_FUNCTION_ENTRY, [&](CatalogEntry &entry) {
			if (entry.type == CatalogType::MACRO_ENTRY && !entry.internal) {
				entries.push_back(entry);
			}
		});
		schema.Scan(CatalogType::TABLE_FUNCTION_ENTRY, [&](CatalogEntry &entry) {
			if (entry.type == CatalogType::TABLE_MACRO_ENTRY && !entry.internal) {
				entries.push_back(entry);
			}
		});
		schema.Scan(CatalogType::INDEX_ENTRY, [&](CatalogEntry &entry) { entries.push_back(entry); });
	}
	auto dependency_manager = catalog.GetDependencyManager();
	if (!dependency_manager) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	dependency_manager->ReorderEntries(entries);

	SerializationOptions serialization_options;
	serialization_options.compatibility =
	    SerializationCompatibility::FromIndex(storage_manager.GetStorageVersion().GetIndex());
	BinarySerializer serializer(*metadata_writer, serialization_options);
	serializer.OnObjectBegin();
	serializer.OnPropertyBegin(100, "catalog_entries");
	serializer.OnListBegin(entries.size());
	for (auto &entry : entries) {
		serializer.OnObjectBegin();
		WriteEntry(entry.get(), serializer);
		serializer.OnObjectEnd();
	}
	serializer.OnListEnd();
	serializer.OnPropertyEnd();
	serializer.OnObjectEnd();

	metadata_writer->Flush();
	table_metadata_writer->Flush();

	auto &instance = db.GetDatabase();
	auto wal_size = storage_manager.GetWALSize();
	if (wal_size > 0) {
		// from here on a crash leaves a log that names this checkpoint
		auto wal = storage_manager.GetWAL();
		if (!wal) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		wal->WriteCheckpoint(meta_block);
		wal->Flush();
	}
	if (GetCheckpointAbort(instance) == CheckpointAbort::BEFORE_HEADER) {
		throw FatalException(ExceptionType::FATAL,
		                     "Checkpoint aborted before header write because of PRAGMA checkpoint_abort flag");
	}
	DatabaseHeader header;
	header.meta_block = meta_block.block_pointer;
	header.block_alloc_size = block_manager.GetBlockAllocSize();
	header.vector_size = STORAGE_VECTOR_SIZE;
	block_manager.WriteHeader(context, header);

	if (VerifyBlocksEnabled(instance)) {
		for (auto &info : metadata_manager.GetMetadataInfo()) {
			block_usage_count[info.block_id]++;
		}
		for (auto &entry : entries) {
			if (entry.get().type != CatalogType::TABLE_ENTRY) {
				continue;
			}
			auto &table = entry.get().Cast<TableCatalogEntry>();
			for (auto &segment : table.GetStorage().GetColumnSegmentInfo()) {
				block_usage_count[segment.block_id]++;
				const std::string prefix = "Overflow String Block Ids: ";
				if (StringUtil::StartsWith(segment.segment_info, prefix)) {
					for (auto &id : StringUtil::Split(segment.segment_info.substr(prefix.size()), ", ")) {
						block_usage_count[std::stoll(id)]++;
					}
				}
			}
		}
		block_manager.VerifyBlocks(block_usage_count);
	}
	if (GetCheckpointAbort(instance) == CheckpointAbort::BEFORE_TRUNCATE) {
		throw FatalException(ExceptionType::FATAL,
		                     "Checkpoint aborted before truncate because of PRAGMA checkpoint_abort flag");
	}
	block_manager.Truncate();
	if (wal_size > 0) {
		storage_manager.ResetWAL();
	}
}

void SingleFileCheckpointWriter::WriteTable(TableCatalogEntry &table, Serializer &serializer) {
	WriteEntryObject(serializer, "table", table);
	// the table's scans and appends wait while its data is written
	auto checkpoint_lock = table.GetStorage().GetCheckpointLock();
	{
		auto data_writer = GetTableDataWriter(table);
		data_writer->WriteTableData(serializer);
	}
	// no partially filled block is shared between two tables
	partial_block_manager.FlushPartialBlocks();
}

} // namespace vellum
