# A map of every pair of a key kind and a value kind, each taken through every member with two
# keys and two values: the kinds that a map holds as plain bytes, with sizes that fill their
# storage and sizes that do not, and those it holds as Anys. Each row is "type|first|second".
set(kinds
  "Boolean|false|true"
  "Integer|1|2"
  "DoubleInteger|1d|2d"
  "DoubleReal|0.5d|1.5d"
  "Integer2|Integer2(1, 2)|Integer2(2, 1)"
  "Real3|Real3(1, 2, 3)|Real3(1, 2, 4)"
  "Quaternion|Quaternion(0, 0, 0, 1)|Quaternion(0, 0, 1, 0)"
  "Big|Big() [A = 1]|Big() [E = 1]"
  "String|\"one\"|\"two\""
  "Node|first|second"
  "delegate () : Integer|first.Touch|second.Touch"
  "any|1|\"1\"")

set(checks "")
foreach(key ${kinds})
  string(REPLACE "|" ";" key "${key}")
  list(GET key 0 key_type)
  list(GET key 1 k0)
  list(GET key 2 k1)
  foreach(value ${kinds})
    string(REPLACE "|" ";" value "${value}")
    list(GET value 0 value_type)
    list(GET value 1 v0)
    list(GET value 2 v1)
    string(APPEND checks "    ++pairs;\n"
      "    if (new MapCheck[${key_type}, ${value_type}]().Passes(${k0}, ${k1}, ${v0}, ${v1})) { ++passed; }\n"
      "    else { Console.WriteLine(\"${key_type} to ${value_type} fails\"); }\n")
  endforeach()
endforeach()

file(WRITE ${PROGRAM_FILE} [=[
struct Big
{
  var A : Integer = 0;
  var B : Integer = 0;
  var C : Integer = 0;
  var D : Integer = 0;
  var E : Integer = 0;
}

class Node
{
  var Id : Integer = 0;

  function Touch() : Integer { return this.Id; }
}

class MapCheck[K, V]
{
  // False at the first member whose result is not as it should be.
  function Passes(k0 : K, k1 : K, v0 : V, v1 : V) : Boolean
  {
    var map = new HashMap[K, V]();
    map.Add(k0, v0);
    if (!map.Contains(k0) || map.Contains(k1) || map.GetOrError(k0) != v0 || map.GetOrDefault(k1, v1) != v1) { return false; }
    if (!map.SetOrOverwrite(k0, v1) || map.SetOrOverwrite(k1, v0) || map.GetOrError(k0) != v1) { return false; }
    if (map.SetOrIgnore(k1, v1) || map.GetOrError(k1) != v0) { return false; }
    if (!map.RemoveOrIgnore(k1) || map.RemoveOrIgnore(k1) || map.Count != 1 || !map.SetOrIgnore(k1, v1)) { return false; }
    map.RemoveOrError(k0);
    map.SetOrError(k0, v0);
    if (map.Count != 2 || map.GetOrError(k0) != v0 || map.GetOrError(k1) != v1) { return false; }
    map.Clear();
    return map.Count == 0 && !map.Contains(k0);
  }
}

class Program
{
  [Static]
  function Main()
  {
    var first = new Node() [Id = 1];
    var second = new Node() [Id = 2];
    var passed = 0;
    var pairs = 0;
]=] "${checks}" [=[
    Console.WriteLine("`passed` of `pairs` pairs of a key kind and a value kind pass every member");
  }
}
]=])
