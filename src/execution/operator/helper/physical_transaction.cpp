#include "vellum/execution/operator/helper/physical_transaction.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/transaction_context.hpp"

namespace vellum {

PhysicalTransaction::PhysicalTransaction(PhysicalPlan &physical_plan, unique_ptr<TransactionInfo> info_p,
                                         idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), info(std::move(info_p)) {}

SourceResultType PhysicalTransaction::GetData(ExecutionContext &context, DataChunk &chunk,
                                              OperatorSourceInput &input) const {
	auto &client = context.client;
	auto &transaction = client.transaction;
	auto type = info->type;
	if (type == TransactionType::COMMIT && transaction.HasActiveTransaction() &&
	    ValidChecker::IsInvalidated(transaction.ActiveTransaction())) {
		// a failed transaction cannot commit: COMMIT ends it as ROLLBACK does
		type = TransactionType::ROLLBACK;
	}
	switch (type) {
	case TransactionType::BEGIN_TRANSACTION: {
		if (!transaction.IsAutoCommit()) {
			throw TransactionException("cannot start a transaction within a transaction");
		}
		// the transaction this statement runs in stays open for the statements that follow
		transaction.SetAutoCommit(false);
		auto immediate = DBConfig::GetSettingInternal(client, "immediate_transaction_mode", "false");
		if (!immediate.IsNull() && immediate.GetValue<bool>()) {
			auto &meta_transaction = transaction.ActiveTransaction();
			for (auto &database : DatabaseManager::Get(client).GetDatabases(client)) {
				meta_transaction.GetTransaction(*database);
			}
		}
		break;
	}
	case TransactionType::COMMIT:
		if (transaction.IsAutoCommit()) {
			throw TransactionException("cannot commit - no transaction is active");
		}
		// the next statement runs in a transaction of its own again, also when the commit fails
		transaction.SetAutoCommit(true);
		transaction.Commit();
		break;
	case TransactionType::ROLLBACK: {
		if (transaction.IsAutoCommit()) {
			throw TransactionException("cannot rollback - no transaction is active");
		}
		transaction.SetAutoCommit(true);
		auto &meta_transaction = transaction.ActiveTransaction();
		if (ValidChecker::IsInvalidated(meta_transaction)) {
			ErrorData error(ExceptionType::TRANSACTION, ValidChecker::Get(meta_transaction).InvalidatedMessage());
			transaction.Rollback(&error);
		} else {
			transaction.Rollback(nullptr);
		}
		break;
	}
	default:
		throw NotImplementedException("Unrecognized transaction type!");
	}
	return SourceResultType::FINISHED;
}

} // namespace vellum
