#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/transaction_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

TransactionType TransformTransactionType(int kind) {
	switch (kind) {
	case 0: // BEGIN
	case 1: // START TRANSACTION
		return TransactionType::BEGIN_TRANSACTION;
	case 2: // COMMIT, END
		return TransactionType::COMMIT;
	case 3: // ROLLBACK, ABORT
		return TransactionType::ROLLBACK;
	default:
		throw NotImplementedException("Transaction type %d not implemented yet", kind);
	}
}

TransactionModifierType TransformTransactionModifier(int mode) {
	switch (mode) {
	case 0:
		return TransactionModifierType::TRANSACTION_DEFAULT_MODIFIER;
	case 1:
		return TransactionModifierType::TRANSACTION_READ_ONLY;
	case 2:
		return TransactionModifierType::TRANSACTION_READ_WRITE;
	default:
		throw NotImplementedException("Transaction modifier %d not implemented yet", mode);
	}
}

} // namespace

unique_ptr<TransactionStatement> Transformer::TransformTransaction(PNTransactionStmt &stmt) {
	auto info = make_uniq<TransactionInfo>(TransformTransactionType(stmt.kind));
	info->modifier = TransformTransactionModifier(stmt.mode);
	return make_uniq<TransactionStatement>(std::move(info));
}

} // namespace vellum
