#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

enum class LoadType : uint8_t { LOAD = 0, INSTALL = 1, FORCE_INSTALL = 2 };

//! What LOAD, INSTALL or FORCE INSTALL says.
struct LoadInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::LOAD_INFO;

	LoadInfo() : ParseInfo(TYPE) {}

	//! The extension name or a file path.
	std::string filename;
	//! Empty when none was named.
	std::string repository;
	//! The repository was written as an alias (an identifier), not as a location.
	bool repo_is_alias = false;
	//! Empty when none was named.
	std::string version;
	LoadType load_type = LoadType::LOAD;

public:
	unique_ptr<LoadInfo> Copy() const;
	//! "FORCE INSTALL 'x' FROM core;"; the version is not printed.
	std::string ToString() const;
};

} // namespace vellum
