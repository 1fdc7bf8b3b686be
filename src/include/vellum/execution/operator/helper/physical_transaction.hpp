#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/parser/parsed_data/transaction_info.hpp"

namespace vellum {

//! BEGIN, COMMIT or ROLLBACK on the connection's transaction context. Produces no rows.
class PhysicalTransaction : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::TRANSACTION;

	PhysicalTransaction(PhysicalPlan &physical_plan, unique_ptr<TransactionInfo> info, idx_t estimated_cardinality);

	unique_ptr<TransactionInfo> info;

public:
	//! TransactionException for BEGIN inside a transaction, and for COMMIT or ROLLBACK without one.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
