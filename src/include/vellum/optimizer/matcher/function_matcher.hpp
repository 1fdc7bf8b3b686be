#pragma once

#include <string>
#include <unordered_set>

namespace vellum {

//! A test of a function's name, part of an expression pattern.
class FunctionMatcher {
public:
	virtual ~FunctionMatcher() = default;

	virtual bool Match(const std::string &name) = 0;
};

//! Accepts one name, byte for byte.
class SpecificFunctionMatcher : public FunctionMatcher {
public:
	explicit SpecificFunctionMatcher(std::string name) : name(std::move(name)) {}

	std::string name;

	bool Match(const std::string &name) override;
};

//! Accepts any name of the set, byte for byte.
class ManyFunctionMatcher : public FunctionMatcher {
public:
	explicit ManyFunctionMatcher(std::unordered_set<std::string> names) : names(std::move(names)) {}

	std::unordered_set<std::string> names;

	bool Match(const std::string &name) override;
};

} // namespace vellum
