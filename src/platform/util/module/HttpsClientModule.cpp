// The network module's entry point: Qt Network, its TLS backend and the
// proxy and Kerberos libraries it pulls in are mapped only once the program
// first fetches something, never at its start.
#include "platform/util/HttpsClient.h"
#include "platform/util/module/QtHttpsClient.h"

extern "C" __attribute__((visibility("default"))) quellora::platform::HttpsClient* quellora_create_https_client()
{
    return new quellora::platform::QtHttpsClient();
}
