#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/tableref.hpp"

#include <string>

namespace vellum {

//! Whether a statement vacuums, analyzes, or both.
struct VacuumOptions {
	bool vacuum = false;
	bool analyze = false;
};

//! What VACUUM or ANALYZE says.
struct VacuumInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::VACUUM_INFO;

	explicit VacuumInfo(VacuumOptions options);

	VacuumOptions options;
	//! The column list after the table; empty for all columns.
	vector<std::string> columns;
	bool has_table = false;
	unique_ptr<TableRef> ref;

public:
	//! The table is copied only when has_table is set.
	unique_ptr<VacuumInfo> Copy() const;
	//! "VACUUM [ANALYZE] [table(columns)];".
	std::string ToString() const;
};

} // namespace vellum
