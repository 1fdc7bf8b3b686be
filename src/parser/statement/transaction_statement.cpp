#include "vellum/parser/statement/transaction_statement.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

TransactionStatement::TransactionStatement(unique_ptr<TransactionInfo> info_p) : SQLStatement(TYPE), info(std::move(info_p)) {}

TransactionStatement::~TransactionStatement() = default;

TransactionStatement::TransactionStatement(const TransactionStatement &other) : SQLStatement(other), info(other.info->Copy()) {}

std::string TransactionStatement::ToString() const {
	return info->ToString();
}

unique_ptr<SQLStatement> TransactionStatement::Copy() const {
	return unique_ptr<SQLStatement>(new TransactionStatement(*this));
}

} // namespace vellum
