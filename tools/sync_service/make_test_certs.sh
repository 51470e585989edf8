#!/bin/sh
# Makes the certificates the test sync service and its clients use, in folder DIR:
#   ca.pem                                the test CA that clients are told to trust
#   localhost.pem, localhost.key          server certificate for localhost, 127.0.0.1 and "sync.example"
#                                         (a name that only a test proxy reaches), signed by ca.pem
#   wronghost.pem, wronghost.key          server certificate for "wrong.example", signed by ca.pem
#   untrusted-ca.pem                      a second CA that nobody trusts
#   untrusted.pem, untrusted.key          server certificate for localhost and 127.0.0.1, signed by it
# The CA keys are kept beside them (ca.key, untrusted-ca.key). Everything is made anew
# on every run; nothing here is meant to outlive a test run.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
mkdir -p "$dir"
cd "$dir"

days=30

# make_ca NAME COMMON_NAME
make_ca() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$1.key" -out "$1.pem" -days "$days" -subj "/CN=$2" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

# make_server NAME CA SUBJECT_ALT_NAME
make_server() {
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
        -keyout "$1.key" -out "$1.csr" -subj "/CN=$1" 2>/dev/null
    printf '%s\n' "subjectAltName=$3" "basicConstraints=critical,CA:FALSE" \
        "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -set_serial "0x$(openssl rand -hex 8)" \
        -days "$days" -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}

make_ca ca "Zev Test CA"
make_server localhost ca "DNS:localhost,IP:127.0.0.1,DNS:sync.example"
make_server wronghost ca "DNS:wrong.example"
make_ca untrusted-ca "Zev Untrusted Test CA"
make_server untrusted untrusted-ca "DNS:localhost,IP:127.0.0.1"
chmod 600 ./*.key
