#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <atomic>
#include <string>

namespace vellum {

struct AlterInfo;
class Catalog;
class CatalogSet;
class ClientContext;
struct CreateInfo;
class SchemaCatalogEntry;
class Serializer;

//! One version of a named catalog object. The versions of a name form a chain
//! owned by the catalog set that holds it, newest first: each version owns the
//! next older one (`child`) and knows the next newer one (`parent`). A version
//! never changes once other transactions can see it, except for its timestamp,
//! which commit stamps atomically; everything else is written before the set
//! makes the version reachable, under the set's locks.
class CatalogEntry {
public:
	//! Draws the object id from the catalog's database manager.
	CatalogEntry(CatalogType type, Catalog &catalog, std::string name);
	CatalogEntry(CatalogType type, std::string name, idx_t oid);
	//! Destroys the older versions too.
	virtual ~CatalogEntry();

	CatalogEntry(const CatalogEntry &) = delete;
	CatalogEntry &operator=(const CatalogEntry &) = delete;

	//! The object id, unique within the database instance.
	idx_t oid;
	CatalogType type;
	//! The set that holds this version; null until a set takes it.
	optional_ptr<CatalogSet> set;
	std::string name;
	//! This version is a deletion marker or a chain root marker.
	bool deleted;
	//! The entry lives in the connection's temporary catalog.
	bool temporary;
	//! A built-in entry: dropping or altering it must be allowed explicitly.
	bool internal;
	//! The writing transaction's id until the write commits, then the commit id;
	//! 0 for versions that exist for everybody. Stored by atomic exchange only.
	std::atomic<transaction_t> timestamp;
	//! The COMMENT ON text; a NULL of the NULL type when none was set.
	Value comment;
	InsertionOrderPreservingMap<std::string> tags;

private:
	unique_ptr<CatalogEntry> child;
	optional_ptr<CatalogEntry> parent;

public:
	//! The new version made by an ALTER, or null when nothing changes. The base
	//! raises InternalException: the entry kind supports no ALTER.
	virtual unique_ptr<CatalogEntry> AlterEntry(ClientContext &context, AlterInfo &info);
	//! Calls the context form; InternalException without a client context.
	virtual unique_ptr<CatalogEntry> AlterEntry(CatalogTransaction transaction, AlterInfo &info);
	//! Takes back side effects of an AlterEntry whose rename was refused.
	virtual void UndoAlter(ClientContext &context, AlterInfo &info);
	//! Called on a version that rollback removes, with the version below it.
	virtual void Rollback(CatalogEntry &prev_entry);
	//! Called when the drop of this version commits.
	virtual void OnDrop();
	//! A full copy; used for COMMENT ON.
	virtual unique_ptr<CatalogEntry> Copy(ClientContext &context) const;
	//! The create record that recreates the entry.
	virtual unique_ptr<CreateInfo> GetInfo() const;
	//! Called on a version that becomes the newest again through rollback.
	virtual void SetAsRoot();
	virtual std::string ToSQL() const;
	virtual Catalog &ParentCatalog();
	virtual const Catalog &ParentCatalog() const;
	virtual SchemaCatalogEntry &ParentSchema();
	virtual const SchemaCatalogEntry &ParentSchema() const;
	virtual void Verify(Catalog &catalog);

	//! An entry is persisted as the create record that recreates it.
	void Serialize(Serializer &serializer) const;

	//! Takes ownership of the next older version and destroys the previous one
	//! (with everything below it).
	void SetChild(unique_ptr<CatalogEntry> child);
	//! Hands out the next older version, which no longer has a parent.
	unique_ptr<CatalogEntry> TakeChild();
	bool HasChild() const;
	bool HasParent() const;
	//! InternalException when there is none.
	CatalogEntry &Child();
	CatalogEntry &Parent();
	const CatalogEntry &Parent() const;

	template <class TARGET>
	TARGET &Cast() {
		D_ASSERT(dynamic_cast<TARGET *>(this));
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		D_ASSERT(dynamic_cast<const TARGET *>(this));
		return static_cast<const TARGET &>(*this);
	}
};

//! An entry that belongs to one catalog: schemas, the entries inside them, the
//! markers of catalog sets and dependency records.
class InCatalogEntry : public CatalogEntry {
public:
	InCatalogEntry(CatalogType type, Catalog &catalog, std::string name);
	~InCatalogEntry() override;

	//! The catalog the entry was created in.
	Catalog &catalog;

public:
	Catalog &ParentCatalog() override { return catalog; }
	const Catalog &ParentCatalog() const override { return catalog; }
};

} // namespace vellum
