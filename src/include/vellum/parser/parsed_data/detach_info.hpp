#pragma once

#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <string>

namespace vellum {

//! What DETACH says.
struct DetachInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::DETACH_INFO;

	DetachInfo() : ParseInfo(TYPE) {}

	std::string name;
	OnEntryNotFound if_not_found = OnEntryNotFound::THROW_EXCEPTION;

public:
	unique_ptr<DetachInfo> Copy() const;
	//! "DETACH DATABASE [IF EXISTS] name;".
	std::string ToString() const;
};

} // namespace vellum
