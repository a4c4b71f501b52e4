-- What the binding case scripts share: fails(name, f, message) expects f to
-- raise the message, same(name, got, want) compares, detail gives the
-- record tolua++ adds to a failed check, and report() raises every failure.
local function detail(kind, found, expected)
  if kind == "f" then
    return "\n     argument #" .. found[1] .. " is '" .. found[2] .. "'; '" .. expected .. "' expected.\n"
  end
  return "\n     value is '" .. found .. "'; '" .. expected .. "' expected.\n"
end

local failures = {}
local function fails(name, f, message)
  local ok, err = pcall(f)
  if ok then
    table.insert(failures, name .. ": no error")
  elseif not string.find(err, message, 1, true) then
    table.insert(failures, name .. ": got <" .. tostring(err) .. "> wanted <" .. message .. ">")
  end
end
local function same(name, got, want)
  if got ~= want then
    table.insert(failures, name .. ": got " .. tostring(got) .. " wanted " .. tostring(want))
  end
end

local function report()
  if #failures > 0 then
    error(table.concat(failures, "\n"))
  end
end

