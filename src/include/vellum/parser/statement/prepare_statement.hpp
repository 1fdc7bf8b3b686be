#pragma once

#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! PREPARE name AS statement.
class PrepareStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::PREPARE_STATEMENT;

	//! No statement, empty name.
	PrepareStatement();
	~PrepareStatement() override;

	unique_ptr<SQLStatement> statement;
	std::string name;

public:
	//! "PREPARE name AS statement".
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	PrepareStatement(const PrepareStatement &other);
};

} // namespace vellum
