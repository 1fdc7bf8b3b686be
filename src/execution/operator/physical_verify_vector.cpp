#include "vellum/execution/operator/helper/physical_verify_vector.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

PhysicalVerifyVector::PhysicalVerifyVector(PhysicalPlan &physical_plan, PhysicalOperator &child,
                                           DebugVectorVerification verification)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::VERIFY_VECTOR, child.types, child.estimated_cardinality),
      verification(verification) {
	children.push_back(child);
}

OperatorResultType PhysicalVerifyVector::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                 GlobalOperatorState &gstate, OperatorState &state) const {
	throw NotImplementedException("Verifying vectors between operators (debug_verify_vector %s) is not implemented yet",
	                              EnumUtil::ToChars<DebugVectorVerification>(verification));
}

InsertionOrderPreservingMap<std::string> PhysicalVerifyVector::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["Verification"] = EnumUtil::ToChars<DebugVectorVerification>(verification);
	return result;
}

} // namespace vellum
