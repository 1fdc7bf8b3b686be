#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/parser/tableref.hpp"

namespace vellum {

class Binder;
class BoundTableRef;

//! Carries an already bound reference where a parsed one is expected; binding it hands the bound
//! reference over once. It cannot be printed, compared, copied or stored (InternalException
//! "Method not implemented for BoundRefWrapper").
class BoundRefWrapper : public TableRef {
public:
	static constexpr const TableReferenceType TYPE = TableReferenceType::BOUND_TABLE_REF;

	BoundRefWrapper(unique_ptr<BoundTableRef> bound_ref, shared_ptr<Binder> binder);
	~BoundRefWrapper() override;

	unique_ptr<BoundTableRef> bound_ref;
	shared_ptr<Binder> binder;

public:
	std::string ToString() const override;
	bool Equals(const TableRef &other) const override;
	unique_ptr<TableRef> Copy() override;
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
