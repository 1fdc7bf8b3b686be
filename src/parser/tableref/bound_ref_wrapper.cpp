#include "vellum/parser/tableref/bound_ref_wrapper.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

BoundRefWrapper::BoundRefWrapper(unique_ptr<BoundTableRef> bound_ref_p, shared_ptr<Binder> binder_p)
    : TableRef(TableReferenceType::BOUND_TABLE_REF), bound_ref(std::move(bound_ref_p)), binder(std::move(binder_p)) {}

BoundRefWrapper::~BoundRefWrapper() = default;

std::string BoundRefWrapper::ToString() const {
	throw InternalException("Method not implemented for BoundRefWrapper");
}

bool BoundRefWrapper::Equals(const TableRef &other) const {
	throw InternalException("Method not implemented for BoundRefWrapper");
}

unique_ptr<TableRef> BoundRefWrapper::Copy() {
	throw InternalException("Method not implemented for BoundRefWrapper");
}

void BoundRefWrapper::Serialize(Serializer &serializer) const {
	throw InternalException("Method not implemented for BoundRefWrapper");
}

} // namespace vellum
