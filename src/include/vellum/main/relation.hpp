#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class Binder;
class QueryNode;
struct BoundStatement;

//! A query composed through the relation API: a node of a tree of relations that stands for one
//! query node and binds like the SELECT statement over it.
//!
//! Least form: the binding contract only; the relation kinds, their composition and execution
//! arrive with the relation API. Shared by the statements that run it.
class Relation : public enable_shared_from_this<Relation> {
public:
	Relation();
	virtual ~Relation();

public:
	//! The query node the relation stands for.
	virtual unique_ptr<QueryNode> GetQueryNode() = 0;
	//! The relation bound with the binder: the SELECT statement over GetQueryNode, bound through
	//! Binder::Bind(SQLStatement&). Relations that change data or write files bind otherwise.
	virtual BoundStatement Bind(Binder &binder);
	//! The SQL text of the relation's query.
	virtual std::string GetQuery();
	//! The relation tree rendered over several lines, indented by `depth`.
	virtual std::string ToString(idx_t depth) = 0;
	std::string ToString();
};

} // namespace vellum
