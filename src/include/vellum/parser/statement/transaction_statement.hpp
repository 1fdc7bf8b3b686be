#pragma once

#include "vellum/parser/parsed_data/transaction_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! BEGIN, COMMIT or ROLLBACK.
class TransactionStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::TRANSACTION_STATEMENT;

	explicit TransactionStatement(unique_ptr<TransactionInfo> info);
	~TransactionStatement() override;

	unique_ptr<TransactionInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	TransactionStatement(const TransactionStatement &other);
};

} // namespace vellum
