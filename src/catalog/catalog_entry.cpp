#include "vellum/catalog/catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"

namespace vellum {

CatalogEntry::CatalogEntry(CatalogType type, std::string name, idx_t oid)
    : oid(oid), type(type), set(nullptr), name(std::move(name)), deleted(false), temporary(false), internal(false),
      timestamp(0), comment(LogicalType::SQLNULL) {}

CatalogEntry::CatalogEntry(CatalogType type, Catalog &catalog, std::string name)
    : CatalogEntry(type, std::move(name), DatabaseManager::Get(catalog.GetDatabase()).NextOid()) {}

CatalogEntry::~CatalogEntry() {
	// Long chains are destroyed iteratively: a recursive destruction through
	// `child` could exhaust the stack on a name that was altered very often.
	while (child) {
		auto next = std::move(child->child);
		child.reset();
		child = std::move(next);
	}
}

unique_ptr<CatalogEntry> CatalogEntry::AlterEntry(ClientContext &context, AlterInfo &info) {
	throw InternalException("Unsupported alter type for catalog entry!");
}

unique_ptr<CatalogEntry> CatalogEntry::AlterEntry(CatalogTransaction transaction, AlterInfo &info) {
	if (!transaction.context) {
		throw InternalException("Cannot AlterEntry without client context");
	}
	return AlterEntry(*transaction.context, info);
}

void CatalogEntry::UndoAlter(ClientContext &context, AlterInfo &info) {}

void CatalogEntry::Rollback(CatalogEntry &prev_entry) {}

void CatalogEntry::OnDrop() {}

unique_ptr<CatalogEntry> CatalogEntry::Copy(ClientContext &context) const {
	throw InternalException("Unsupported copy type for catalog entry!");
}

unique_ptr<CreateInfo> CatalogEntry::GetInfo() const {
	throw InternalException("Unsupported type for CatalogEntry::GetInfo!");
}

void CatalogEntry::SetAsRoot() {}

std::string CatalogEntry::ToSQL() const {
	throw InternalException("Unsupported catalog type for ToSQL()");
}

Catalog &CatalogEntry::ParentCatalog() {
	throw InternalException("CatalogEntry::ParentCatalog called on catalog entry without catalog");
}

const Catalog &CatalogEntry::ParentCatalog() const {
	throw InternalException("CatalogEntry::ParentCatalog called on catalog entry without catalog");
}

SchemaCatalogEntry &CatalogEntry::ParentSchema() {
	throw InternalException("CatalogEntry::ParentSchema called on catalog entry without schema");
}

const SchemaCatalogEntry &CatalogEntry::ParentSchema() const {
	throw InternalException("CatalogEntry::ParentSchema called on catalog entry without schema");
}

void CatalogEntry::Verify(Catalog &catalog) {}

void CatalogEntry::Serialize(Serializer &serializer) const {
	const auto info = GetInfo();
	info->Serialize(serializer);
}

void CatalogEntry::SetChild(unique_ptr<CatalogEntry> child_p) {
	child = std::move(child_p);
	if (child) {
		child->parent = this;
	}
}

unique_ptr<CatalogEntry> CatalogEntry::TakeChild() {
	if (child) {
		child->parent = nullptr;
	}
	return std::move(child);
}

bool CatalogEntry::HasChild() const {
	return child != nullptr;
}

bool CatalogEntry::HasParent() const {
	return parent != nullptr;
}

CatalogEntry &CatalogEntry::Child() {
	return *child;
}

CatalogEntry &CatalogEntry::Parent() {
	return *parent;
}

const CatalogEntry &CatalogEntry::Parent() const {
	return *parent;
}

InCatalogEntry::InCatalogEntry(CatalogType type, Catalog &catalog, std::string name)
    : CatalogEntry(type, catalog, std::move(name)), catalog(catalog) {}

InCatalogEntry::~InCatalogEntry() = default;

} // namespace vellum
