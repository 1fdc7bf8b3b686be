#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! Details of a scan shown in plans: the file filters applied by file pruning with the file
//! counts, and a sample pushed into the scan.
class ExtraOperatorInfo {
public:
	ExtraOperatorInfo() = default;
	ExtraOperatorInfo(ExtraOperatorInfo &&other) noexcept = default;
	ExtraOperatorInfo &operator=(ExtraOperatorInfo &&other) noexcept = default;
	ExtraOperatorInfo(const ExtraOperatorInfo &other);

	//! Empty when no file was filtered.
	std::string file_filters;
	optional_idx total_files;
	optional_idx filtered_files;
	unique_ptr<SampleOptions> sample_options;

public:
	bool IsEmpty() const;
	bool operator==(const ExtraOperatorInfo &other) const;

	//! 100 "file_filters", 101 "total_files", 102 "filtered_files", 103 "sample_options".
	void Serialize(Serializer &serializer) const;
	static ExtraOperatorInfo Deserialize(Deserializer &deserializer);
};

} // namespace vellum
