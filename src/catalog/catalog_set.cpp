#include "vellum/catalog/catalog_set.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/default/default_generator.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

CatalogSet::CatalogSet(Catalog &catalog_p, unique_ptr<DefaultGenerator> defaults_p)
    : catalog(catalog_p.Cast<VellCatalog>()), defaults(std::move(defaults_p)) {}

CatalogSet::~CatalogSet() = default;

VellCatalog &CatalogSet::GetCatalog() {
	return catalog;
}

// ---------------------------------------------------------------------------
// Visibility
// ---------------------------------------------------------------------------

bool CatalogSet::IsCommitted(transaction_t timestamp) {
	return timestamp < TRANSACTION_ID_START;
}

bool CatalogSet::UseTimestamp(CatalogTransaction transaction, transaction_t timestamp) {
	return timestamp == transaction.transaction_id || timestamp < transaction.start_time;
}

bool CatalogSet::CreatedByOtherActiveTransaction(CatalogTransaction transaction, transaction_t timestamp) {
	return timestamp >= TRANSACTION_ID_START && timestamp != transaction.transaction_id;
}

bool CatalogSet::CommittedAfterStarting(CatalogTransaction transaction, transaction_t timestamp) {
	return timestamp < TRANSACTION_ID_START && timestamp > transaction.start_time;
}

bool CatalogSet::HasConflict(CatalogTransaction transaction, transaction_t timestamp) {
	return CreatedByOtherActiveTransaction(transaction, timestamp) || CommittedAfterStarting(transaction, timestamp);
}

CatalogEntry &CatalogSet::GetEntryForTransaction(CatalogTransaction transaction, CatalogEntry &newest, bool &visible) {
	reference<CatalogEntry> current(newest);
	while (current.get().HasChild()) {
		if (UseTimestamp(transaction, current.get().timestamp)) {
			visible = true;
			return current.get();
		}
		current = current.get().Child();
	}
	// The oldest version is returned untested: it is either a marker (which
	// reads as "not there") or the only version left after cleanup.
	visible = false;
	return current.get();
}

CatalogEntry &CatalogSet::GetEntryForTransaction(CatalogTransaction transaction, CatalogEntry &newest) {
	bool visible;
	return GetEntryForTransaction(transaction, newest, visible);
}

CatalogEntry &CatalogSet::GetCommittedEntry(CatalogEntry &newest) {
	reference<CatalogEntry> current(newest);
	while (current.get().HasChild() && !IsCommitted(current.get().timestamp)) {
		current = current.get().Child();
	}
	return current.get();
}

// ---------------------------------------------------------------------------
// Create
// ---------------------------------------------------------------------------

void CatalogSet::CheckCatalogEntryInvariants(CatalogEntry &value, const std::string &name) {
	if (value.internal && !catalog.IsSystemCatalog() && name != "main") {
		throw InternalException("Attempting to create internal entry \"%s\" in non-system catalog - internal entries "
		                        "can only be created in the system catalog",
		                        name);
	}
	if (value.internal) {
		return;
	}
	if (value.temporary && !catalog.IsTemporaryCatalog()) {
		throw InternalException("Attempting to create temporary entry \"%s\" in non-temporary catalog", name);
	}
	if (!value.temporary) {
		if (catalog.IsSystemCatalog() && value.type != CatalogType::DEPENDENCY_ENTRY) {
			throw InternalException("Attempting to create non-internal entry \"%s\" in system catalog - the system "
			                        "catalog can only contain internal entries",
			                        name);
		}
		if (catalog.IsTemporaryCatalog() && name != "main") {
			throw InvalidInputException("Cannot create non-temporary entry \"%s\" in temporary catalog", name);
		}
	}
}

bool CatalogSet::CreateEntry(CatalogTransaction transaction, const std::string &name, unique_ptr<CatalogEntry> value,
                             const LogicalDependencyList &dependencies) {
	CheckCatalogEntryInvariants(*value, name);
	value->timestamp.exchange(transaction.transaction_id);
	value->set = this;
	// The dependency manager reads other sets; it runs before our locks.
	catalog.GetDependencyManager()->AddObject(transaction, *value, dependencies);

	std::lock_guard<std::mutex> write_lock(catalog.GetWriteLock());
	set_lock_t set_lock(catalog_lock);
	return CreateEntryInternal(transaction, name, std::move(value), set_lock, true);
}

bool CatalogSet::CreateEntry(ClientContext &context, const std::string &name, unique_ptr<CatalogEntry> value,
                             const LogicalDependencyList &dependencies) {
	return CreateEntry(catalog.GetCatalogTransaction(context), name, std::move(value), dependencies);
}

bool CatalogSet::CreateEntryInternal(CatalogTransaction transaction, const std::string &name,
                                     unique_ptr<CatalogEntry> value, set_lock_t &set_lock, bool require_vacant) {
	auto newest = map.GetEntry(name);
	if (newest) {
		if (require_vacant && !VerifyVacancy(transaction, *newest)) {
			return false;
		}
	} else if (!StartChain(transaction, name, set_lock)) {
		return false;
	}
	auto &value_ref = *value;
	map.UpdateEntry(std::move(value));
	if (transaction.transaction) {
		PushUndo(transaction, value_ref.Child());
	}
	return true;
}

bool CatalogSet::VerifyVacancy(CatalogTransaction transaction, CatalogEntry &newest) {
	if (HasConflict(transaction, newest.timestamp)) {
		throw TransactionException("Catalog write-write conflict on create with \"%s\"", newest.name);
	}
	// A live newest version holds the name; a deletion or root marker frees it.
	return newest.deleted;
}

bool CatalogSet::StartChain(CatalogTransaction transaction, const std::string &name, set_lock_t &set_lock) {
	if (CreateDefaultEntry(transaction, name, set_lock)) {
		// The name belongs to a built-in entry, which now exists.
		return false;
	}
	if (!set_lock.owns_lock()) {
		set_lock.lock();
	}
	if (map.GetEntry(name)) {
		// Another thread materialised a default entry of that name meanwhile.
		return false;
	}
	auto root = make_uniq<InCatalogEntry>(CatalogType::INVALID, catalog, name);
	root->timestamp.exchange(0);
	root->deleted = true;
	root->set = this;
	map.AddEntry(std::move(root));
	return true;
}

optional_ptr<CatalogEntry> CatalogSet::CreateCommittedEntry(unique_ptr<CatalogEntry> entry) {
	if (map.GetEntry(entry->name)) {
		return nullptr;
	}
	entry->set = this;
	entry->timestamp.exchange(0);
	auto result = entry.get();
	map.AddEntry(std::move(entry));
	return result;
}

void CatalogSet::PushUndo(CatalogTransaction transaction, CatalogEntry &covered, const uint8_t *extra_data,
                          idx_t extra_size) {
	auto &transaction_manager = VellTransactionManager::Get(catalog.GetAttached());
	transaction_manager.PushCatalogEntry(*transaction.transaction, covered, extra_data, extra_size);
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

CatalogSetLookupResult CatalogSet::GetEntryDetailed(CatalogTransaction transaction, const std::string &name) {
	set_lock_t set_lock(catalog_lock);
	CatalogSetLookupResult result;
	auto newest = map.GetEntry(name);
	if (newest) {
		bool visible;
		auto &current = GetEntryForTransaction(transaction, *newest, visible);
		if (current.deleted) {
			result.outcome = visible ? CatalogSetLookupOutcome::DROPPED : CatalogSetLookupOutcome::NOT_VISIBLE;
			return result;
		}
		result.entry = &current;
		result.outcome = CatalogSetLookupOutcome::FOUND;
		return result;
	}
	result.entry = CreateDefaultEntry(transaction, name, set_lock);
	result.outcome = result.entry ? CatalogSetLookupOutcome::FOUND : CatalogSetLookupOutcome::ABSENT;
	return result;
}

optional_ptr<CatalogEntry> CatalogSet::GetEntry(CatalogTransaction transaction, const std::string &name) {
	return GetEntryDetailed(transaction, name).entry;
}

optional_ptr<CatalogEntry> CatalogSet::GetEntry(ClientContext &context, const std::string &name) {
	return GetEntry(catalog.GetCatalogTransaction(context), name);
}

optional_ptr<CatalogEntry> CatalogSet::GetEntryInternal(CatalogTransaction transaction, const std::string &name) {
	auto newest = map.GetEntry(name);
	if (!newest) {
		return nullptr;
	}
	if (HasConflict(transaction, newest->timestamp)) {
		throw TransactionException("Catalog write-write conflict on alter with \"%s\"", newest->name);
	}
	if (newest->deleted) {
		return nullptr;
	}
	return newest;
}

// ---------------------------------------------------------------------------
// Drop
// ---------------------------------------------------------------------------

bool CatalogSet::DropDependencies(CatalogTransaction transaction, const std::string &name, bool cascade,
                                  bool allow_drop_internal) {
	auto entry = GetEntry(transaction, name);
	if (!entry) {
		return false;
	}
	if (entry->internal && !allow_drop_internal) {
		throw CatalogException("Cannot drop entry \"%s\" because it is an internal system entry", entry->name);
	}
	entry->ParentCatalog().GetDependencyManager()->DropObject(transaction, *entry, cascade);
	return true;
}

bool CatalogSet::DropEntryInternal(CatalogTransaction transaction, const std::string &name, bool allow_drop_internal) {
	auto entry = GetEntryInternal(transaction, name);
	if (!entry) {
		return false;
	}
	if (entry->internal && !allow_drop_internal) {
		throw CatalogException("Cannot drop entry \"%s\" because it is an internal system entry", entry->name);
	}
	auto marker = make_uniq<InCatalogEntry>(CatalogType::DELETED_ENTRY, entry->ParentCatalog(), entry->name);
	marker->timestamp.exchange(transaction.transaction_id);
	marker->set = this;
	marker->deleted = true;
	auto &marker_ref = *marker;
	map.UpdateEntry(std::move(marker));
	if (transaction.transaction) {
		PushUndo(transaction, marker_ref.Child());
	}
	return true;
}

bool CatalogSet::DropEntry(CatalogTransaction transaction, const std::string &name, bool cascade,
                           bool allow_drop_internal) {
	if (!DropDependencies(transaction, name, cascade, allow_drop_internal)) {
		return false;
	}
	std::lock_guard<std::mutex> write_lock(catalog.GetWriteLock());
	std::lock_guard<std::mutex> set_lock(catalog_lock);
	return DropEntryInternal(transaction, name, allow_drop_internal);
}

bool CatalogSet::DropEntry(ClientContext &context, const std::string &name, bool cascade, bool allow_drop_internal) {
	return DropEntry(catalog.GetCatalogTransaction(context), name, cascade, allow_drop_internal);
}

// ---------------------------------------------------------------------------
// Alter and rename
// ---------------------------------------------------------------------------

namespace {

//! The undo data of an alter: the column it touches and the alter itself, as
//! the write-ahead log writer reads them at commit.
void SerializeAlterRecord(AlterInfo &alter_info, MemoryStream &stream) {
	BinarySerializer serializer(stream);
	serializer.OnObjectBegin();
	serializer.WriteProperty(100, "column_name", alter_info.GetColumnName());
	const AlterInfo *info_pointer = &alter_info;
	serializer.WriteProperty(101, "alter_info", info_pointer);
	serializer.OnObjectEnd();
}

} // namespace

bool CatalogSet::AlterEntry(CatalogTransaction transaction, const std::string &name, AlterInfo &alter_info) {
	auto entry = GetEntry(transaction, name);
	if (!entry) {
		return false;
	}
	if (!alter_info.allow_internal && entry->internal) {
		throw CatalogException("Cannot alter entry \"%s\" because it is an internal system entry", entry->name);
	}

	// The new version is built without locks: the entry kinds may look up
	// other entries while they alter.
	unique_ptr<CatalogEntry> value;
	if (alter_info.type == AlterType::SET_COMMENT) {
		if (!transaction.context) {
			throw InternalException("Cannot AlterEntry::SET_COMMENT without client context");
		}
		value = entry->Copy(*transaction.context);
		value->comment = alter_info.Cast<SetCommentInfo>().comment_value;
	} else {
		value = entry->AlterEntry(transaction, alter_info);
		if (!value) {
			// Nothing changes.
			return true;
		}
	}

	std::unique_lock<std::mutex> write_lock(catalog.GetWriteLock());
	set_lock_t set_lock(catalog_lock);
	auto current = GetEntryInternal(transaction, name);
	if (!current) {
		// Dropped by this transaction's own writes since the lookup above.
		return false;
	}
	value->timestamp.exchange(transaction.transaction_id);
	value->set = this;
	if (!StringUtil::CIEquals(value->name, current->name)) {
		if (!RenameEntryInternal(transaction, *current, value->name, alter_info, set_lock)) {
			return false;
		}
	}
	auto &new_entry = *value;
	map.UpdateEntry(std::move(value));

	if (transaction.transaction) {
		// The db is dereferenced first so that a transaction without one fails
		// before anything is written.
		auto &db = *transaction.db;
		(void)db;
		// The database's allocator is the default allocator until the
		// configuration carries its own.
		MemoryStream stream(Allocator::DefaultAllocator(), 512);
		SerializeAlterRecord(alter_info, stream);
		PushUndo(transaction, new_entry.Child(), stream.GetData(), stream.GetPosition());
	}

	if (set_lock.owns_lock()) {
		set_lock.unlock();
	}
	write_lock.unlock();

	catalog.GetDependencyManager()->AlterObject(transaction, *current, new_entry, alter_info);
	return true;
}

bool CatalogSet::RenameEntryInternal(CatalogTransaction transaction, CatalogEntry &old_entry,
                                     const std::string &new_name, AlterInfo &alter_info, set_lock_t &set_lock) {
	auto &context = *transaction.context;
	auto existing = map.GetEntry(new_name);
	bool name_taken = false;
	if (existing) {
		name_taken = !GetEntryForTransaction(transaction, *existing).deleted;
	} else if (CreateDefaultEntry(transaction, new_name, set_lock)) {
		// A built-in entry that nobody looked up yet holds the name as well. Asking only
		// now, after the markers below were pushed, would leave the old name dropped in a
		// transaction that stays usable: a commit would lose the entry.
		name_taken = true;
	}
	if (!set_lock.owns_lock()) {
		set_lock.lock();
	}
	if (name_taken) {
		old_entry.UndoAlter(context, alter_info);
		throw CatalogException("Could not rename \"%s\" to \"%s\": another entry with this name already exists!",
		                       old_entry.name, new_name);
	}

	// The old name's chain reads, top down: deletion marker, rename marker,
	// old versions.
	auto old_name = old_entry.name;
	auto rename_marker = make_uniq<InCatalogEntry>(CatalogType::RENAMED_ENTRY, old_entry.ParentCatalog(), old_name);
	rename_marker->timestamp.exchange(transaction.transaction_id);
	rename_marker->deleted = false;
	rename_marker->set = this;
	if (!CreateEntryInternal(transaction, old_name, std::move(rename_marker), set_lock, false)) {
		return false;
	}
	if (!DropEntryInternal(transaction, old_name, false)) {
		return false;
	}

	auto new_marker = make_uniq<InCatalogEntry>(CatalogType::RENAMED_ENTRY, catalog, new_name);
	new_marker->timestamp.exchange(transaction.transaction_id);
	new_marker->deleted = false;
	new_marker->set = this;
	return CreateEntryInternal(transaction, new_name, std::move(new_marker), set_lock, true);
}

bool CatalogSet::AlterOwnership(CatalogTransaction transaction, ChangeOwnershipInfo &info) {
	std::unique_lock<std::mutex> write_lock(catalog.GetWriteLock());
	optional_ptr<CatalogEntry> entry;
	{
		// Readers may add default entries to the map under the set's lock alone. The lock
		// is released again before the owner is looked up, which may enter this very set.
		std::lock_guard<std::mutex> set_lock(catalog_lock);
		entry = GetEntryInternal(transaction, info.name);
	}
	if (!entry) {
		return false;
	}
	auto schema = catalog.GetSchema(transaction, info.owner_schema, OnEntryNotFound::RETURN_NULL);
	if (schema) {
		auto owner = schema->GetEntry(transaction, CatalogType::TABLE_ENTRY, info.owner_name);
		if (!owner) {
			owner = schema->GetEntry(transaction, CatalogType::SEQUENCE_ENTRY, info.owner_name);
		}
		if (owner) {
			write_lock.unlock();
			catalog.GetDependencyManager()->AddOwnership(transaction, *owner, *entry);
			return true;
		}
	}
	throw CatalogException("CatalogElement \"%s.%s\" does not exist!", info.owner_schema, info.owner_name);
}

// ---------------------------------------------------------------------------
// Default entries
// ---------------------------------------------------------------------------

optional_ptr<CatalogEntry> CatalogSet::CreateDefaultEntry(CatalogTransaction transaction, const std::string &name,
                                                          set_lock_t &set_lock) {
	if (!defaults || defaults->created_all_entries) {
		return nullptr;
	}
	// Generators may bind SQL and read other sets: never under our lock.
	set_lock.unlock();
	auto entry = defaults->CreateDefaultEntry(transaction, name);
	set_lock.lock();
	if (!entry) {
		return nullptr;
	}
	auto result = CreateCommittedEntry(std::move(entry));
	if (result) {
		return result;
	}
	// Another thread created the entry meanwhile; its version is the one kept.
	set_lock.unlock();
	return GetEntry(transaction, name);
}

void CatalogSet::CreateDefaultEntries(CatalogTransaction transaction, set_lock_t &set_lock) {
	if (!defaults || defaults->created_all_entries) {
		return;
	}
	auto default_entries = defaults->GetDefaultEntries();
	for (auto &default_entry : default_entries) {
		if (map.GetEntry(default_entry)) {
			continue;
		}
		set_lock.unlock();
		auto entry = defaults->CreateDefaultEntry(transaction, default_entry);
		if (!entry) {
			set_lock.lock();
			throw InternalException("Failed to create default entry for %s", default_entry);
		}
		set_lock.lock();
		CreateCommittedEntry(std::move(entry));
	}
	defaults->created_all_entries = true;
}

void CatalogSet::SetDefaultGenerator(unique_ptr<DefaultGenerator> defaults_p) {
	std::lock_guard<std::mutex> set_lock(catalog_lock);
	defaults = std::move(defaults_p);
}

// ---------------------------------------------------------------------------
// Scans
// ---------------------------------------------------------------------------

void CatalogSet::Scan(CatalogTransaction transaction, const entry_callback_t &callback) {
	set_lock_t set_lock(catalog_lock);
	CreateDefaultEntries(transaction, set_lock);
	for (auto &chain : map.Entries()) {
		auto &entry = GetEntryForTransaction(transaction, *chain.second);
		if (!entry.deleted) {
			callback(entry);
		}
	}
}

void CatalogSet::Scan(ClientContext &context, const entry_callback_t &callback) {
	Scan(catalog.GetCatalogTransaction(context), callback);
}

void CatalogSet::Scan(const entry_callback_t &callback) {
	std::lock_guard<std::mutex> set_lock(catalog_lock);
	for (auto &chain : map.Entries()) {
		auto &entry = GetCommittedEntry(*chain.second);
		if (!entry.deleted) {
			callback(entry);
		}
	}
}

void CatalogSet::ScanWithReturn(CatalogTransaction transaction, const std::function<bool(CatalogEntry &)> &callback) {
	set_lock_t set_lock(catalog_lock);
	CreateDefaultEntries(transaction, set_lock);
	for (auto &chain : map.Entries()) {
		auto &entry = GetEntryForTransaction(transaction, *chain.second);
		if (!entry.deleted && !callback(entry)) {
			return;
		}
	}
}

void CatalogSet::ScanWithReturn(ClientContext &context, const std::function<bool(CatalogEntry &)> &callback) {
	ScanWithReturn(catalog.GetCatalogTransaction(context), callback);
}

void CatalogSet::ScanWithPrefix(CatalogTransaction transaction, const entry_callback_t &callback,
                                const std::string &prefix) {
	set_lock_t set_lock(catalog_lock);
	CreateDefaultEntries(transaction, set_lock);
	auto &entries = map.Entries();
	auto begin = entries.lower_bound(prefix);
	auto end = entries.upper_bound(prefix + std::string(1, '\xFF'));
	for (auto chain = begin; chain != end; ++chain) {
		auto &entry = GetEntryForTransaction(transaction, *chain->second);
		if (!entry.deleted) {
			callback(entry);
		}
	}
}

SimilarCatalogEntry CatalogSet::SimilarEntry(CatalogTransaction transaction, const std::string &name) {
	set_lock_t set_lock(catalog_lock);
	CreateDefaultEntries(transaction, set_lock);
	SimilarCatalogEntry result;
	for (auto &chain : map.Entries()) {
		auto score = StringUtil::SimilarityRating(chain.first, name);
		if (score > result.score) {
			result.score = score;
			result.name = chain.first;
		}
	}
	return result;
}

void CatalogSet::Verify(Catalog &catalog_p) {
	D_ASSERT(&catalog_p == &catalog);
	// Entries verify themselves after the scan: their checks may enter this set.
	vector<reference<CatalogEntry>> entries;
	Scan([&](CatalogEntry &entry) { entries.push_back(entry); });
	for (auto &entry : entries) {
		entry.get().Verify(catalog_p);
	}
}

// ---------------------------------------------------------------------------
// Commit, rollback and cleanup
// ---------------------------------------------------------------------------

void CatalogSet::UpdateTimestamp(CatalogEntry &entry, transaction_t timestamp) {
	entry.timestamp.exchange(timestamp);
}

void CatalogSet::CommitDrop(transaction_t commit_id, transaction_t start_time, CatalogEntry &entry) {
	entry.OnDrop();
	CatalogTransaction transaction(catalog.GetDatabase(), MAX_TRANSACTION_ID, commit_id);
	catalog.GetDependencyManager()->VerifyCommitDrop(transaction, start_time, entry);
}

void CatalogSet::VerifyExistenceOfDependency(transaction_t commit_id, CatalogEntry &entry) {
	CatalogTransaction transaction(catalog.GetDatabase(), MAX_TRANSACTION_ID, commit_id);
	catalog.GetDependencyManager()->VerifyExistence(transaction, entry.Cast<DependencyEntry>());
}

void CatalogSet::Undo(CatalogEntry &entry) {
	std::lock_guard<std::mutex> write_lock(catalog.GetWriteLock());
	std::lock_guard<std::mutex> set_lock(catalog_lock);

	auto &to_be_removed = entry.Parent();
	to_be_removed.Rollback(entry);
	if (!to_be_removed.HasParent()) {
		// The covered version becomes the newest again.
		entry.SetAsRoot();
	}
	map.DropEntry(to_be_removed);
	if (entry.type == CatalogType::INVALID) {
		// The root marker of a chain this transaction started: the chain goes.
		map.DropEntry(entry);
	}
}

void CatalogSet::CleanupEntry(CatalogEntry &entry) {
	std::lock_guard<std::mutex> write_lock(catalog.GetWriteLock());
	std::lock_guard<std::mutex> set_lock(catalog_lock);

	auto &parent = entry.Parent();
	map.DropEntry(entry);
	if (parent.deleted && !parent.HasChild() && !parent.HasParent()) {
		// A committed drop with nothing left below it: the chain goes.
		map.DropEntry(parent);
	}
}

} // namespace vellum
