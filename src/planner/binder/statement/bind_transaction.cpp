#include "vellum/common/helper.hpp"
#include "vellum/parser/statement/transaction_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_simple.hpp"

namespace vellum {

BoundStatement Binder::Bind(TransactionStatement &stmt) {
	auto &properties = GetStatementProperties();
	// COMMIT and ROLLBACK must still run in a transaction an error invalidated; BEGIN not
	properties.requires_valid_transaction = stmt.info->type == TransactionType::BEGIN_TRANSACTION;

	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = make_uniq<LogicalSimple>(LogicalOperatorType::LOGICAL_TRANSACTION, std::move(stmt.info));
	properties.return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
