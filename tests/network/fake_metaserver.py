"""A meta server for one connection on loopback: prints its port, takes one
request, answers with the reply given (as a Python literal), then prints
the peer's port and the request's bytes as JSON. Every wait is bounded."""
import ast
import json
import socket
import sys

reply = ast.literal_eval(sys.argv[1])
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(10)
print(server.getsockname()[1], flush=True)
conn, peer = server.accept()
conn.settimeout(3)
data = b""
try:
    while not data.endswith(b"Login\n\n") and len(data) < 4096:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk
except socket.timeout:
    pass
conn.sendall(reply.encode())
print(json.dumps({"port": peer[1], "request": data.decode("latin-1")}), flush=True)
conn.close()
server.close()
